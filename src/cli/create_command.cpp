// SPDX-License-Identifier: MIT
#include "cli/create_command.h"

#include "cli/command_files.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "model/bank.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/bank_creator.h"
#include "tools/counted.h"

namespace orbelune::cli {
namespace {

// The synth stores a program dump at its number: of two with the same one,
// only the later survives a send of the bank.
void warnAboutSharedNumbers(const model::Bytes& bank, Console& console) {
    // Works on the assembled bank, so the numbers compared are those after any renumbering. It
    // only warns: the bank is still planned or written.
    const model::Bank programs = model::Bank::fromDump(bank);
    for (const auto& [first, later] : tools::programsSharingANumber(bank)) {
        // Positions count from 0 and are shown from 1: the pair 0 and 4 is reported as programs 1
        // and 5.
        note(console) << "warning: programs " << first + 1 << " and " << later + 1
                    << " both have program number " << model::shownProgramNumber(programs[later].number().value_or(0))
                    << "; the synth would store the later over the earlier\n";
    }
}

void printPlan(const Creation& c, const model::Bytes& bank, Console& console) {
    const model::Bank programs = model::Bank::fromDump(bank);
    console.out << c.destination.string() << ": bank " << c.bankLetter << ", "
                << tools::counted(programs.size(), "program", "programs") << ", " << bank.size() << " bytes\n";
    for (std::size_t k = 0; k < programs.size(); ++k) {
        // Pairs program k of the bank with source k, which holds only while the bank has one
        // program for each source, in the order they were given.
        console.out << "  " << k + 1 << "  program " << model::shownProgramNumber(programs[k].number().value_or(0)) << "  "
                    << c.programs[k].string() << "\n";
    }
}

}  // namespace

// Refusals that need no file contents come first, then each source is read and judged in turn. The
// first refusal ends the command, and nothing is written before all sources are accepted.
int runCreation(const Creation& c, CommandFiles& files) {
    Console& console = files.console();
    if (c.programs.size() > model::kRecordsPerBank) return reportOutcome(tools::tooManyPrograms(), console);
    if (files.namesStandardInputTwice({c.programs.begin(), c.programs.end()})) return files.exitStatus();
    const SameFileWords collected{.about = {}, .refusal = tools::collectedFileRefusal()};
    // A dry run writes nothing, so it names no destination here and makes its own comparison
    // further down.
    if (!c.dryRun) files.willWrite(c.destination, collected);
    std::vector<model::Bytes> dumps;
    for (const std::filesystem::path& program : c.programs) {
        // Said with the file's name: the list may be long.
        std::optional<TakenSource> taken = files.take(program, sysex::DumpUse::Collection, program.string());
        if (!taken) return files.exitStatus();
        if (!files.isWhole(model::Program::fromMessage(taken->dump), printablePath(program.string()))) {
            return files.exitStatus();
        }
        const auto refusal =
            tools::refusalToJoinABank(model::Program::fromMessage(taken->dump), printablePath(program.string()));
        if (refusal) return reportOutcome(*refusal, console);
        // The dump is moved away last, since the checks above still parse it.
        dumps.push_back(std::move(taken->dump));
    }
    const std::uint8_t bankByte = model::bankByteForLetter(c.bankLetter).value_or(0);
    const auto numbers = c.renumber ? tools::ProgramNumbers::Positions : tools::ProgramNumbers::Kept;
    // Assembled before the two ways part, so a dry run shows the same bytes that a real run would
    // write.
    const model::Bytes bank = tools::assembledBank(dumps, bankByte, c.channel, numbers);
    warnAboutSharedNumbers(bank, console);
    if (c.dryRun) {
        // Refused as the write would refuse it.
        if (!isStandardStream(c.destination) && tools::destinationIsCollected(c.destination, c.programs)) {
            return reportOutcome(tools::collectedFileRefusal(), console);
        }
        printPlan(c, bank, console);
        return 0;
    }
    // The tool holds references to local variables, which is sound because write runs it before
    // returning.
    return files.write(
        c.destination, [&](const std::filesystem::path& out) { return tools::writeAssembledBank(bank, c.programs, out); },
        collected);
}

}  // namespace orbelune::cli
