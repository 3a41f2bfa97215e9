// SPDX-License-Identifier: MIT
#include "cli/take_apart_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/command_files.h"
#include "sysex/bank_reading.h"
#include "tools/bank_splitter.h"
#include "tools/counted.h"
#include "tools/extractor.h"

namespace orbelune::cli {
namespace {

// What the split would write, or what would stop it: a folder it cannot
// write into, or a name already taken.
int printSplitPlan(const model::Bytes& bank, const Split& s, Console& console) {
    // The same choice runSplit makes for the real split, so the names planned here come from the
    // same numbering.
    const auto numbers = s.padded ? tools::SplitNumbers::Padded : tools::SplitNumbers::Plain;
    const std::vector<tools::SplitFile> files = tools::planSplit(bank, numbers);
    std::error_code error;
    const bool folder = std::filesystem::is_directory(s.folder, error);
    // Making a file in a folder takes both write and search permission on it, so both are asked
    // for at once.
    if (!folder || ::access(s.folder.c_str(), W_OK | X_OK) != 0) {
        const std::string first = files.empty() ? std::string() : files.front().name;
        // A path that exists but is no folder gives ENOTDIR, and one that does not exist gives
        // ENOENT.
        const int why = folder ? errno : std::filesystem::exists(s.folder, error) ? ENOTDIR : ENOENT;
        return reportOutcome(
            tools::reason::CannotWriteFolder{{.file = s.folder / first, .words = std::strerror(why)}}, console);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path file = s.folder / files[i].name;
        std::error_code error;
        // The status of the entry itself, not of a link's target: a dangling link still takes the
        // name. Only a definite "not found" passes, so a status that cannot be read stops the plan
        // too.
        if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found) {
            return reportOutcome(tools::splitNameTaken(files[i].name, i), console);
        }
        // Printed as the loop goes: when the third name is taken, the first two paths are already
        // out.
        console.out << file.string() << "\n";
    }
    return 0;
}

}  // namespace

int runExtraction(const Extraction& e, CommandFiles& files) {
    files.willWrite(e.destination);
    const auto loaded = files.take(e.bankFile, sysex::DumpUse::Bank);
    if (!loaded) return files.exitStatus();
    const std::vector<sysex::BankRecord> records = sysex::readBankRecords(loaded->dump);
    // The test for less than 1 comes first, so the cast sees only positive numbers. With 128
    // records, 1 to 128 pass and 129 is refused.
    if (e.shownPosition < 1 || static_cast<std::size_t>(e.shownPosition) > records.size()) {
        return reportOutcome(tools::noSuchProgram(static_cast<std::size_t>(e.shownPosition - 1), records.size(), true),
                             files.console());
    }
    const sysex::BankRecord& record = records[static_cast<std::size_t>(e.shownPosition - 1)];
    // The tool writes to the path it is handed, which need not be the destination itself. The
    // lambda holds references to the loaded dump and the record, so it must not outlive this call.
    return files.write(e.destination, [&](const std::filesystem::path& out) {
        return tools::extractProgram(loaded->dump, record.offsetStart, record.offsetEnd, out);
    });
}

int runSplit(const Split& s, CommandFiles& files) {
    Console& console = files.console();
    const auto loaded = files.take(s.bankFile, sysex::DumpUse::Bank);
    if (!loaded) return files.exitStatus();
    // The dry run leaves only after the bank has been taken, so a file that cannot be loaded ends
    // both kinds of run with the same status.
    if (s.dryRun) return printSplitPlan(loaded->dump, s, console);
    const auto numbers = s.padded ? tools::SplitNumbers::Padded : tools::SplitNumbers::Plain;
    return reportOutcome(tools::splitBank(loaded->dump, s.folder, numbers), console);
}

}  // namespace orbelune::cli
