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

// The destination is announced before the source is read, and the changed copy is made inside the
// callback of files.write, so a source that cannot be taken returns before the write begins.
int runProgramChange(const ProgramChange& c, CommandFiles& files) {
    files.willWrite(c.destination);
    // The declared use tells take what the dump is for; a bank change asks with DumpUse::Bank
    // instead.
    const auto loaded = files.take(c.source, sysex::DumpUse::ProgramChange);
    if (!loaded) return files.exitStatus();
    return files.write(c.destination, [&](const std::filesystem::path& out) {
        return tools::writeChangedProgram(loaded->dump, out, bankByte(c.bankLetter), c.number, c.channel);
    });
}

// Keeps the order of runProgramChange. No program number is passed, since a bank change sets a
// letter and a channel.
int runBankChange(const BankChange& c, CommandFiles& files) {
    files.willWrite(c.destination);
    const auto loaded = files.take(c.source, sysex::DumpUse::Bank);
    if (!loaded) return files.exitStatus();
    return files.write(c.destination, [&](const std::filesystem::path& out) {
        return tools::writeChangedBank(loaded->dump, out, bankByte(c.bankLetter), c.channel);
    });
}

}  // namespace orbelune::cli
