// SPDX-License-Identifier: MIT
#include "cli/command_files.h"

#include <algorithm>
#include <cctype>

#include "cli/cli.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "sysex/bank_reading.h"
#include "sysex/file_bytes.h"
#include "tools/messages.h"
#include "tools/whole_number.h"

namespace orbelune::cli {
namespace {

// A size as a person reads it: "64 MiB", "37270 bytes".
std::string sizeInWords(std::size_t bytes) {
    // Only an exact multiple of a MiB is given in MiB, so no figure is ever rounded: 67108864
    // becomes "64 MiB", while 1048577 stays "1048577 bytes".
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// Splits at the last colon when only digits follow it: "bank.syx:5" gives bank.syx at position 4,
// "-:3" gives standard input at position 2, and "bank.syx:0" gives the words of a usage error.
model::Result<NamedPlace, std::string> namedPlace(const std::string& place) {
    const std::size_t colon = place.rfind(':');
    const std::string_view digits =
        colon == std::string::npos ? std::string_view() : std::string_view(place).substr(colon + 1);
    // The empty case is tested apart because all_of is true of an empty range: "name:" is a plain
    // file name. The characters are taken as unsigned since isdigit is undefined for negative
    // values.
    const bool numbered = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    std::error_code error;
    // The overload with an error code does not throw. When the lookup fails it answers false, and
    // the digits are then read as a program number.
    if (!numbered || std::filesystem::exists(place, error)) return NamedPlace{place, std::nullopt};
    const std::string file = place.substr(0, colon);
    // A number beyond any bank is no program of the file, as 129 is not.
    const std::optional<unsigned long long> number = tools::wholeNumber(digits);
    if (!number || *number < 1 || *number > model::kRecordsPerBank) {
        return printablePath(file) + ": there is no program " + printablePath(std::string(digits)) +
               " in any file: programs go from 1 to 128";
    }
    // The number is at least 1 here, so the subtraction cannot wrap: 1 becomes 0 and 128 becomes
    // 127.
    return NamedPlace{file, static_cast<std::size_t>(*number - 1)};
}

CommandFiles::CommandFiles(Console& console, std::string command) : console_(console), command_(std::move(command)) {}

// Keeps the status for exitStatus() and hands it back too, so that a caller can return it directly
// or return an empty result and leave the status to be asked for.
int CommandFiles::refused(int status) {
    status_ = status;
    return status;
}

int CommandFiles::standardInputNamedTwice() {
    return refused(usageError(console_.err, "standard input can be read only once, and is named twice", command_));
}

// Places are compared once their numbers are taken off, so "-" and "-:3" together count as two. A
// place that cannot be parsed counts as none here.
bool CommandFiles::namesStandardInputTwice(const std::vector<std::string>& places) {
    const auto namesIt = [](const std::string& place) {
        const auto named = namedPlace(place);
        return named && isStandardStream(named->file);
    };
    if (std::count_if(places.begin(), places.end(), namesIt) < 2) return false;
    standardInputNamedTwice();
    return true;
}

// The words used are those stored with the destination, not ones about the file being read. A file
// without an identity matches nothing and is let through.
bool CommandFiles::isADestination(const std::filesystem::path& file) {
    const std::optional<tools::FileIdentity> identity = tools::identityOf(file);
    if (!identity) return false;
    for (const auto& [destination, words] : destinations_) {
        if (destination == *identity) {
            refused(reportOutcome(words.refusal, console_, words.about));
            return true;
        }
    }
    return false;
}

// A file without an identity leaves no trace in the list, so writeFor cannot compare a destination
// with it.
void CommandFiles::remember(const std::filesystem::path& file) {
    if (const std::optional<tools::FileIdentity> identity = tools::identityOf(file)) read_.push_back(*identity);
}

std::optional<model::Bytes> CommandFiles::readStandardInput(std::size_t limit, const std::string& about) {
    // Whatever came first on it is gone: a second reading would find
    // nothing, or the rest of the first file.
    if (standardInputRead_) {
        standardInputNamedTwice();
        return std::nullopt;
    }
    // Set before the read, so that a failed attempt also counts as the one reading.
    standardInputRead_ = true;
    // The extra byte lets the caller tell input that exactly fills the limit from input that goes
    // past it: with a limit of 100, a result of 101 bytes means too long.
    model::Bytes bytes(limit + 1);
    console_.in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Only bad() is a failure here: input shorter than the buffer sets the end and fail bits too,
    // and that is the ordinary case.
    if (console_.in.bad()) {
        refused(reportOutcome(reason::StandardInputUnreadable{}, console_, about));
        return std::nullopt;
    }
    // Cuts off the zero bytes the buffer was created with, which would otherwise pass for content.
    bytes.resize(static_cast<std::size_t>(console_.in.gcount()));
    return bytes;
}

std::optional<sysex::FileCheck> CommandFiles::check(const std::filesystem::path& file) {
    if (!isStandardStream(file)) {
        if (isADestination(file)) return std::nullopt;
        // Recorded before the gate has judged it, so a file that the gate refuses is still
        // protected from being written over.
        remember(file);
        // The gate reads the file itself, as every front end's does.
        return sysex::checkFile(file);
    }
    // One byte beyond the largest bank is enough for the gate to refuse a
    // longer one.
    std::optional<model::Bytes> bytes = readStandardInput(model::kLargestBankFile, file.string());
    if (!bytes) return std::nullopt;
    // Taken in a statement of its own: the order in which arguments are evaluated is not fixed,
    // and the bytes could already have been moved away.
    const std::size_t length = bytes->size();
    return sysex::classifyDump(length, std::move(*bytes));
}

// Shared by take and takeAsItIs; without a use, the dump is judged as the load of its own kind
// would. When check returns nothing, its refusal has already been said and the status set.
std::optional<TakenSource> CommandFiles::taken(const std::filesystem::path& source,
                                               std::optional<sysex::DumpUse> use, const std::string& about) {
    std::optional<sysex::FileCheck> checked = check(source);
    if (!checked) return std::nullopt;
    sysex::CheckedDump judged = sysex::judged(std::move(*checked), use);
    if (judged.refusal) {
        refused(reportOutcome(*judged.refusal, console_, about));
        return std::nullopt;
    }
    // Must be read before the next line moves the dump out.
    model::Bank programs(sysex::programsOf(judged.check.dump, judged.check.kind));
    return TakenSource{source, std::move(judged.check.dump), judged.check.kind, std::move(programs)};
}

std::optional<TakenSource> CommandFiles::take(const std::filesystem::path& source, sysex::DumpUse use,
                                              const std::string& about) {
    return taken(source, use, about);
}

std::optional<TakenSource> CommandFiles::takeAsItIs(const std::filesystem::path& source, const std::string& about) {
    return taken(source, std::nullopt, about);
}

std::optional<model::Program> CommandFiles::program(const std::string& place) {
    const auto named = namedPlace(place);
    if (!named) {
        refused(usageError(console_.err, named.failure(), command_));
        return std::nullopt;
    }
    const std::string shown = printablePath(named->file.string());
    const auto source = takeAsItIs(named->file, shown);
    if (!source) return std::nullopt;
    const std::vector<model::Program>& programs = source->programs.programs();
    const std::size_t position = named->position.value_or(0);
    // namedPlace held the number only to the largest bank; this holds it to the file itself.
    // FILE:5 on a file of one program has position 4, not below 1, and is refused.
    if (position >= programs.size()) {
        refused(reportOutcome(tools::noSuchProgram(position, programs.size(), source->kind == sysex::DumpKind::Bank),
                              console_, shown));
        return std::nullopt;
    }
    if (!isWhole(programs[position], shown)) return std::nullopt;
    return programs[position];
}

bool CommandFiles::isWhole(const model::Program& program, const std::string& about) {
    const std::optional<sysex::reason::NotAWholeDump> why = sysex::whyNotWhole(program);
    if (why) refused(reportOutcome(sysex::FileFailure(*why), console_, about));
    return !why;
}

std::optional<std::string> CommandFiles::text(const std::filesystem::path& file, std::size_t limit) {
    const std::string shown = printablePath(file.string());
    std::optional<model::Bytes> bytes;
    if (isStandardStream(file)) {
        bytes = readStandardInput(limit, shown);
        if (!bytes) return std::nullopt;
    } else {
        if (isADestination(file)) return std::nullopt;
        std::string why;
        // Asks for one byte past the limit, as the reading of standard input does, so that the
        // size test below serves both.
        bytes = sysex::readFilePrefix(file, limit + 1, &why);
        if (!bytes) {
            note(console_) << shown << ": " << why << "\n";
            refused(kExitRefused);
            return std::nullopt;
        }
        // Recorded only after a successful read, unlike in check.
        remember(file);
    }
    if (bytes->size() > limit) {
        note(console_) << shown << ": larger than " << sizeInWords(limit) << ", the most such a file may hold here\n";
        refused(kExitRefused);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// The library goes into the same list as the files read, which is how writeFor comes to refuse it
// as a destination.
bool CommandFiles::usesLibrary(const std::filesystem::path& library) {
    if (isADestination(library)) return false;
    remember(library);
    return true;
}

void CommandFiles::alsoRead(const std::filesystem::path& file) { remember(file); }

// Has an effect only on files read after this call. A destination that has no identity is not
// recorded, so no later read is refused because of it.
void CommandFiles::willWrite(const std::filesystem::path& destination, const SameFileWords& sameFile) {
    if (isStandardStream(destination)) return;
    if (const std::optional<tools::FileIdentity> identity = tools::identityOf(destination)) {
        destinations_.emplace_back(*identity, sameFile);
    }
}

// Compares the destination with what was read so far, so every read must come before it. The tool
// runs only once that has passed.
Written CommandFiles::writeFor(const std::filesystem::path& destination, const Tool& tool,
                               const SameFileWords& sameFile) {
    const bool toStandardOutput = isStandardStream(destination);
    // By identity only: a copy into another folder under the same name is
    // what a batch from one folder to another does.
    const std::optional<tools::FileIdentity> identity = toStandardOutput ? std::nullopt : tools::identityOf(destination);
    if (identity && std::find(read_.begin(), read_.end(), *identity) != read_.end()) {
        return {refused(reportOutcome(sameFile.refusal, console_, sameFile.about)), {}};
    }
    // For standard output the tool is given a file to write in the temporary folder, and its bytes
    // are sent on after the tool has succeeded.
    const std::filesystem::path written = destinationFile(destination, temp_);
    const tools::Outcome outcome = tool(written);
    if (!tools::succeeded(outcome)) return {refused(reportOutcome(outcome, console_)), {}};
    if (!toStandardOutput) return {0, console_.quiet ? std::string() : tools::messageFor(outcome).text};
    if (!sendWrittenFile(destination, written, console_)) {
        return {refused(reportOutcome(reason::StandardOutputUnwritable{}, console_)), {}};
    }
    // Status 0 and no words: a success message on standard output would end up among the bytes of
    // the dump.
    return {};
}

// After a refusal there are no words left to say, so only the status is passed on.
int CommandFiles::write(const std::filesystem::path& destination, const Tool& tool, const SameFileWords& sameFile) {
    const Written written = writeFor(destination, tool, sameFile);
    if (!written.said.empty()) console_.out << written.said << "\n";
    return written.status;
}

}  // namespace orbelune::cli
