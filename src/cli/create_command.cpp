// SPDX-License-Identifier: MIT
#include "cli/create_command.h"

#include "cli/report.h"
#include "sysex/file_check.h"
#include "sysex/load_rules.h"
#include "tools/bank_creator.h"

namespace orbelune::cli {

int runCreation(const Creation& c, std::ostream& out, std::ostream& err) {
    if (c.programs.size() > sysex::kRecordsPerBank) return reportOutcome(tools::tooManyPrograms(), out, err);
    for (const std::filesystem::path& program : c.programs) {
        const sysex::LoadDecision decision = sysex::decideBankCreatorAdd(sysex::controllaProgConFurbata(program));
        if (decision.refusal) return reportOutcome(*decision.refusal, out, err);
    }
    if (tools::destinationIsCollected(c.destination, c.programs)) {
        return reportOutcome(tools::collectedFileRefusal(), out, err);
    }
    const std::uint8_t bank = sysex::bankByteForLetter(c.bank).value_or(0);
    return reportOutcome(tools::assembleBank(c.programs, bank, c.channel, c.destination), out, err);
}

}  // namespace orbelune::cli
