// SPDX-License-Identifier: MIT
#include "cli/command_files.h"

#include <algorithm>
#include <cctype>

#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "tools/destination_rules.h"
#include "sysex/bank_reading.h"
#include "tools/messages.h"
#include "tools/whole_number.h"

namespace orbelune::cli {
namespace {

std::optional<TakenSource> take(const std::filesystem::path& source, std::optional<sysex::DumpUse> use,
                                sysex::PrivateTempFolder& temp, Console& console, const std::string& about) {
    std::optional<std::filesystem::path> file = sourceFile(source, console, temp);
    if (!file) {
        reportOutcome(reason::StandardInputUnreadable{}, console, about);
        return std::nullopt;
    }
    sysex::CheckedDump checked = use ? sysex::checkDumpFor(*file, *use) : sysex::checkDumpAsItIs(*file);
    if (checked.refusal) {
        reportOutcome(*checked.refusal, console, about);
        return std::nullopt;
    }
    model::Bank programs(sysex::programsOf(checked.check.dump, checked.check.kind));
    return TakenSource{std::move(*file), std::move(checked.check.dump), checked.check.kind, std::move(programs)};
}

}  // namespace

std::optional<TakenSource> takeSource(const std::filesystem::path& source, sysex::DumpUse use,
                                      sysex::PrivateTempFolder& temp, Console& console) {
    return take(source, use, temp, console, {});
}

std::optional<TakenSource> takeSourceAsItIs(const std::filesystem::path& source, sysex::PrivateTempFolder& temp,
                                            Console& console, const std::string& about) {
    return take(source, std::nullopt, temp, console, about);
}

model::Result<NamedPlace, std::string> namedPlace(const std::string& place) {
    const std::size_t colon = place.rfind(':');
    const std::string_view digits =
        colon == std::string::npos ? std::string_view() : std::string_view(place).substr(colon + 1);
    const bool numbered = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    std::error_code error;
    if (!numbered || std::filesystem::exists(place, error)) return NamedPlace{place, std::nullopt};
    const std::string file = place.substr(0, colon);
    // A number beyond any bank is no program of the file, as 129 is not.
    const std::optional<unsigned long long> number = tools::wholeNumber(digits);
    if (!number || *number < 1 || *number > model::kRecordsPerBank) {
        return printablePath(file) + ": there is no program " + printablePath(std::string(digits)) +
               " in any file: programs go from 1 to 128";
    }
    return NamedPlace{file, static_cast<std::size_t>(*number - 1)};
}

std::optional<model::Program> programNamed(const std::string& place, sysex::PrivateTempFolder& temp,
                                           Console& console, const std::string& command, int& status) {
    const auto named = namedPlace(place);
    if (!named) {
        status = usageError(console.err, named.failure(), command);
        return std::nullopt;
    }
    status = kExitRefused;
    const std::string shown = printablePath(named->file.string());
    const auto taken = takeSourceAsItIs(named->file, temp, console, shown);
    if (!taken) return std::nullopt;
    const std::vector<model::Program>& programs = taken->programs.programs();
    const std::size_t position = named->position.value_or(0);
    if (position >= programs.size()) {
        reportOutcome(tools::noSuchProgram(position, programs.size(), taken->kind == sysex::DumpKind::Bank), console,
                      shown);
        return std::nullopt;
    }
    status = 0;
    return programs[position];
}

bool refusesOverwritingSource(const std::filesystem::path& destination, const std::filesystem::path& source,
                              const TakenSource& taken, Console& console, const std::string& about) {
    // By identity only: a copy into another folder under the same name is
    // what a batch from one folder to another does.
    if (isStandardStream(destination) ||
        !(tools::sameFile(destination, source) || tools::sameFile(destination, taken.file))) {
        return false;
    }
    reportOutcome(tools::sameFileRefusal(), console, about);
    return true;
}

Written writeDestinationFor(const std::filesystem::path& destination, sysex::PrivateTempFolder& temp,
                            Console& console,
                            const std::function<tools::Outcome(const std::filesystem::path& written)>& write) {
    const bool toStandardOutput = isStandardStream(destination);
    const std::filesystem::path written = destinationFile(destination, temp);
    const tools::Outcome outcome = write(written);
    if (!tools::succeeded(outcome)) return {reportOutcome(outcome, console), {}};
    if (!toStandardOutput) return {0, console.quiet ? std::string() : tools::messageFor(outcome).text};
    if (!sendWrittenFile(destination, written, console)) {
        return {reportOutcome(reason::StandardOutputUnwritable{}, console), {}};
    }
    return {};
}

int writeDestination(const std::filesystem::path& destination, sysex::PrivateTempFolder& temp, Console& console,
                     const std::function<tools::Outcome(const std::filesystem::path& written)>& write) {
    const Written written = writeDestinationFor(destination, temp, console, write);
    if (!written.said.empty()) console.out << written.said << "\n";
    return written.status;
}

}  // namespace orbelune::cli
