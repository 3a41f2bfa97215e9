// SPDX-License-Identifier: MIT
#include "cli/create_command.h"

#include "cli/report.h"
#include "sysex/load_rules.h"
#include "tools/bank_creator.h"

namespace orbelune::cli {

int runCreation(const Creation& c, std::ostream& out, std::ostream& err) {
    if (c.programs.size() > sysex::kRecordsPerBank) return reportOutcome(tools::tooManyPrograms(), out, err);
    // The Bank Creator repairs nothing; the folder is there because every load takes one.
    sysex::PrivateTempFolder temp;
    for (const std::filesystem::path& program : c.programs) {
        const sysex::LoadedDump loaded = sysex::loadDump(program, sysex::DumpUse::Collection, temp);
        if (loaded.refusal) return reportOutcome(*loaded.refusal, out, err);
    }
    const std::uint8_t bank = sysex::bankByteForLetter(c.bank).value_or(0);
    return reportOutcome(tools::assembleBank(c.programs, bank, c.channel, c.destination), out, err);
}

}  // namespace orbelune::cli
