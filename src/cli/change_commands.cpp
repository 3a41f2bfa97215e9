// SPDX-License-Identifier: MIT
#include "cli/change_commands.h"

#include "cli/command_files.h"
#include "tools/bank_changer.h"
#include "tools/program_changer.h"

namespace orbelune::cli {
namespace {

// The letter was checked as a usage error already.
std::uint8_t bankByte(const std::string& letter) { return model::bankByteForLetter(letter).value_or(0); }

}  // namespace

// The source is taken and the destination compared with it before anything is written. The
// temporary folder is declared first, so it outlives the loaded dump and serves both reading and
// writing. The number is passed on as typed, counted from 1.
int runProgramChange(const ProgramChange& c, Console& console) {
    sysex::PrivateTempFolder temp;
    const auto loaded = takeSource(c.source, sysex::DumpUse::ProgramChange, temp, console);
    if (!loaded || refusesOverwritingSource(c.destination, c.source, *loaded, console)) return kExitRefused;
    return writeDestination(c.destination, temp, console, [&](const std::filesystem::path& out) {
        return tools::writeChangedProgram(loaded->dump, out, bankByte(c.bankLetter), c.number, c.channel);
    });
}

// Follows the same order as runProgramChange, but takes the source for use as a bank and passes no
// program number.
int runBankChange(const BankChange& c, Console& console) {
    sysex::PrivateTempFolder temp;
    const auto loaded = takeSource(c.source, sysex::DumpUse::Bank, temp, console);
    if (!loaded || refusesOverwritingSource(c.destination, c.source, *loaded, console)) return kExitRefused;
    return writeDestination(c.destination, temp, console, [&](const std::filesystem::path& out) {
        return tools::writeChangedBank(loaded->dump, out, bankByte(c.bankLetter), c.channel);
    });
}

}  // namespace orbelune::cli
