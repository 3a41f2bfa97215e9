// SPDX-License-Identifier: MIT
#include "cli/change_commands.h"

#include "cli/report.h"
#include "sysex/load_rules.h"
#include "tools/bank_changer.h"
#include "tools/destination_rules.h"
#include "tools/program_changer.h"

namespace orbelune::cli {
namespace {

// The letter was checked as a usage error already.
std::uint8_t bankByte(const std::string& letter) { return sysex::bankByteForLetter(letter).value_or(0); }

template <typename Write>
int change(const std::filesystem::path& source, const std::filesystem::path& destination, sysex::DumpUse use,
           Write write, std::ostream& out, std::ostream& err) {
    sysex::PrivateTempFolder temp;
    const sysex::LoadedDump accepted = sysex::loadDump(source, use, temp);
    if (accepted.refusal) return reportOutcome(*accepted.refusal, out, err);
    if (tools::destinationOverwritesSource(destination, source, *accepted.readable)) {
        return reportOutcome(tools::sameFileRefusal(), out, err);
    }
    return reportOutcome(write(*accepted.readable), out, err);
}

}  // namespace

int runProgramChange(const ProgramChange& c, std::ostream& out, std::ostream& err) {
    return change(
        c.source, c.destination, sysex::DumpUse::ProgramChange,
        [&](const std::filesystem::path& readable) {
            return tools::cambiaProg(readable, c.destination, bankByte(c.bank), c.number, c.channel);
        },
        out, err);
}

int runBankChange(const BankChange& c, std::ostream& out, std::ostream& err) {
    return change(
        c.source, c.destination, sysex::DumpUse::Bank,
        [&](const std::filesystem::path& readable) {
            return tools::cambiaBank(readable, c.destination, bankByte(c.bank), c.channel);
        },
        out, err);
}

}  // namespace orbelune::cli
