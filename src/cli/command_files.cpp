// SPDX-License-Identifier: MIT
#include "cli/command_files.h"

#include "cli/standard_streams.h"
#include "tools/destination_rules.h"

namespace orbelune::cli {
namespace {

std::optional<TakenSource> take(const std::filesystem::path& source, std::optional<sysex::DumpUse> use,
                                sysex::PrivateTempFolder& temp, Console& console, const std::string& about) {
    std::optional<std::filesystem::path> file = sourceFile(source, console, temp);
    if (!file) {
        reportOutcome(model::Failure{model::Reason::StandardInputUnreadable}, console, about);
        return std::nullopt;
    }
    sysex::CheckedDump checked = use ? sysex::checkDumpFor(*file, *use) : sysex::checkDumpAsItIs(*file);
    if (checked.refusal) {
        reportOutcome(*checked.refusal, console, about);
        return std::nullopt;
    }
    return TakenSource{std::move(*file), std::move(checked.check.dump), checked.check.kind};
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

bool refusesOverwritingSource(const std::filesystem::path& destination, const std::filesystem::path& source,
                              const TakenSource& taken, Console& console) {
    // By identity only: a copy into another folder under the same name is
    // what a batch from one folder to another does.
    if (isStandardStream(destination) ||
        !(tools::sameFile(destination, source) || tools::sameFile(destination, taken.file))) {
        return false;
    }
    reportOutcome(tools::sameFileRefusal(), console);
    return true;
}

int writeDestination(const std::filesystem::path& destination, sysex::PrivateTempFolder& temp, Console& console,
                     const std::function<tools::Outcome(const std::filesystem::path& written)>& write) {
    const bool toStandardOutput = isStandardStream(destination);
    const std::filesystem::path written = destinationFile(destination, temp);
    const tools::Outcome outcome = write(written);
    if (!toStandardOutput || !tools::succeeded(outcome)) return reportOutcome(outcome, console);
    if (!sendWrittenFile(destination, written, console)) return reportOutcome(model::Failure{model::Reason::StandardOutputUnwritable}, console);
    return 0;
}

}  // namespace orbelune::cli
