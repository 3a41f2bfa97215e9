// SPDX-License-Identifier: MIT
#include "cli/names_command.h"

#include <algorithm>
#include <map>

#include "cli/cli.h"
#include "cli/command_files.h"
#include "cli/formatted.h"
#include "cli/standard_streams.h"
#include "cli/printable.h"
#include "model/dump_layout.h"
#include "sysex/bank_reading.h"
#include "sysex/private_temp_folder.h"
#include "tools/destination_rules.h"
#include "tools/write_outcome.h"

namespace orbelune::cli {

namespace {

// A name list written: its success, or for a script where, in which format
// and how many names.
struct WrittenNames {
    std::string destination;
    const char* format;
    std::size_t banks;
    std::size_t programs;
    std::string said;
};

void writeWrittenNamesJson(const WrittenNames& w, exporting::JsonWriter& json) {
    json.beginObject().key("destination").string(w.destination).key("format").string(w.format);
    json.key("banks").number(w.banks).key("programs").number(w.programs).endObject();
}

}  // namespace

int writeNameList(const exporting::NameList& banks, exporting::NameFormat format,
                  const std::filesystem::path& destination, CommandFiles& files, bool json) {
    Console& console = files.console();
    const std::string text = exporting::nameListIn(format, banks);
    std::size_t programs = 0;
    for (const exporting::NamedBank& bank : banks) programs += bank.programs.size();
    const Written written = files.writeFor(destination, [&](const std::filesystem::path& out) {
        return tools::replaceDestination(
            out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            model::Success{model::Done::NamesWritten, {banks.size(), programs}, exporting::nameFormatName(format)});
    });
    if (written.status != 0) return written.status;
    print(WrittenNames{destination.string(), exporting::nameFormatName(format), banks.size(), programs, written.said},
          Formatters<WrittenNames>{sayWhatWasWritten<WrittenNames>, writeWrittenNamesJson}, json,
          reportStream(destination, console));
    return 0;
}

int runNameListing(const NameListing& listing, CommandFiles& files) {
    Console& console = files.console();
    const auto usage = [&console](const std::string& what) {
        return usageError(console.err, what, "names");
    };
    if (listing.as.size() > listing.files.size()) return usage("more --as than files");
    const std::optional<exporting::NameFormat> format =
        listing.format ? listing.format : exporting::formatOfFileName(listing.destination);
    if (!format) return usage("say the format: --midnam, --reabank, --cubase or --text");

    if (files.namesStandardInputTwice({listing.files.begin(), listing.files.end()})) return files.exitStatus();
    files.willWrite(listing.destination);
    std::map<std::uint8_t, std::pair<std::filesystem::path, exporting::NamedBank>> banks;
    for (std::size_t k = 0; k < listing.files.size(); ++k) {
        const std::filesystem::path& file = listing.files[k];
        const auto taken = files.takeAsItIs(file, file.string());
        if (!taken) return files.exitStatus();
        const std::vector<model::Program>& programs = taken->programs.programs();
        std::optional<std::uint8_t> bank;
        if (k < listing.as.size()) bank = model::bankByteForLetter(listing.as[k]);
        else if (!programs.empty()) bank = programs.front().bank();
        if (!bank || *bank >= model::kBankCount) {
            note(console) << printablePath(file.string())
                        << ": its programs name no bank A to H (an edit buffer has none); give it one with --as\n";
            return kExitRefused;
        }
        exporting::NamedBank named{*bank, {}};
        for (const model::Program& program : programs) {
            const std::uint8_t number = program.number().value_or(0);
            const bool seen = std::any_of(named.programs.begin(), named.programs.end(),
                                          [number](const exporting::NamedProgram& p) { return p.program == number; });
            if (!seen && number < model::kRecordsPerBank) named.programs.push_back({number, program.name()});
        }
        std::sort(named.programs.begin(), named.programs.end(),
                  [](const exporting::NamedProgram& a, const exporting::NamedProgram& b) { return a.program < b.program; });
        const auto [at, added] = banks.emplace(*bank, std::pair(file, std::move(named)));
        if (!added) {
            note(console) << printablePath(at->second.first.string()) << " and "
                        << printablePath(file.string()) << " are both bank " << static_cast<char>('A' + *bank)
                        << "; give one another letter with --as\n";
            return kExitRefused;
        }
    }
    exporting::NameList list;
    for (auto& [bank, named] : banks) list.push_back(std::move(named.second));
    return writeNameList(list, *format, listing.destination, files);
}

}  // namespace orbelune::cli
