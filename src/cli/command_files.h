// SPDX-License-Identifier: MIT
// The files of one command: the one way it reads a file or standard input,
// and the one way it writes, which knows everything it read.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/report.h"
#include "model/bank.h"
#include "sysex/load_rules.h"
#include "sysex/private_temp_folder.h"
#include "tools/destination_rules.h"
#include "tools/outcome.h"

namespace orbelune::cli {

// A source read once and accepted: the command works from these bytes and
// never reads the file again.
struct TakenSource {
    // The file read as it was named: "-" for standard input.
    std::filesystem::path file;
    // The dump, without its padding, for the routines that write a copy of it.
    model::Bytes dump;
    sysex::DumpKind kind;
    // Its programs, read once: what every command reads.
    model::Bank programs;
};

// FILE, or FILE:N for its program N (from 1). A file whose own name ends in
// ":digits" is that file. A number beyond any bank (0, or above 128) is a
// mistake in the command: its words, for a usage error.
struct NamedPlace {
    std::filesystem::path file;
    std::optional<std::size_t> position;  // from 0
};
[[nodiscard]] model::Result<NamedPlace, std::string> namedPlace(const std::string& place);

// What a write came to: its exit status, and the words of its success that
// are still to be said (none with -q, or for a dump sent to standard output).
struct Written {
    int status = 0;
    std::string said;
};

// How a command refuses to write over a file it read: of the file about,
// and as every copy of the same file is refused, unless the command has
// words of its own.
struct SameFileWords {
    std::string about;
    tools::ToolFailure refusal = tools::sameFileRefusal();
};

// Every file a command reads is opened here: a regular file, or standard
// input ("-"), opened without blocking and read up to what may be held in
// memory; a pipe, a device or a folder is refused at once, with its name.
// Standard input is read once: naming it twice is a usage error. Every file
// a command writes is written here, never over a file it read (the same
// file under any name, through any link) nor over the library in use.
// After a refusal, exitStatus() is what the command ends with.
class CommandFiles {
public:
    // command: its words, for the help a usage error points to.
    CommandFiles(Console& console, std::string command);
    CommandFiles(const CommandFiles&) = delete;
    CommandFiles& operator=(const CommandFiles&) = delete;

    Console& console() { return console_; }
    const std::string& command() const { return command_; }
    // The status to end with after the last refusal: 1, or the usage
    // status for standard input named twice or a number beyond any bank.
    int exitStatus() const { return status_; }

    // The source taken in for the use, or as the load of its own kind takes
    // it; nothing after its refusal was said (of about, where the command
    // reads several files).
    [[nodiscard]] std::optional<TakenSource> take(const std::filesystem::path& source, sysex::DumpUse use,
                                                  const std::string& about = {});
    [[nodiscard]] std::optional<TakenSource> takeAsItIs(const std::filesystem::path& source,
                                                        const std::string& about = {});

    // The program FILE[:N] names (its first without N), whole as everything
    // sent, made anew, measured or kept must be (sysex::whyNotWhole).
    [[nodiscard]] std::optional<model::Program> program(const std::string& place);
    // False after saying why the program, read from the file about, is not
    // whole: for a command that takes a program in another way.
    [[nodiscard]] bool isWhole(const model::Program& program, const std::string& about);

    // For a command that reads several files or places (FILE[:N]): true
    // after the usage error was said when they name standard input more
    // than once, so that it is said before any of them is read.
    [[nodiscard]] bool namesStandardInputTwice(const std::vector<std::string>& places);

    // What the gate makes of the file, refused or not, said to no one: for a
    // command that describes what it refuses. Nothing only after a usage
    // error was said.
    [[nodiscard]] std::optional<sysex::FileCheck> check(const std::filesystem::path& file);

    // A file of text, such as a marks file, of at most limit bytes.
    [[nodiscard]] std::optional<std::string> text(const std::filesystem::path& file, std::size_t limit);

    // The library the command searches or changes: never written over.
    // False after refusing it as a destination said before (willWrite).
    [[nodiscard]] bool usesLibrary(const std::filesystem::path& library);
    // A file a routine read for the command: a set's sounds, say.
    void alsoRead(const std::filesystem::path& file);

    // Runs a tool that writes the destination ("-" for standard output) and
    // says why it did not; its success is left for the command's report.
    // A destination that is a file read, or the library, is refused before
    // the tool runs: as the refusal given says (of about), by default as
    // every copy of the same file is.
    using Tool = std::function<tools::Outcome(const std::filesystem::path& written)>;
    // Says where the command will write before it reads anything, so that a
    // file to be read that is the destination is refused before it is read.
    void willWrite(const std::filesystem::path& destination, const SameFileWords& sameFile = {});
    Written writeFor(const std::filesystem::path& destination, const Tool& tool, const SameFileWords& sameFile = {});
    // The same, saying its success at once: for commands whose report is that.
    int write(const std::filesystem::path& destination, const Tool& tool, const SameFileWords& sameFile = {});

private:
    // What standard input holds, up to limit + 1 bytes, or nothing after the
    // refusal was said.
    std::optional<model::Bytes> readStandardInput(std::size_t limit, const std::string& about);
    std::optional<TakenSource> taken(const std::filesystem::path& source, std::optional<sysex::DumpUse> use,
                                     const std::string& about);
    int refused(int status);
    int standardInputNamedTwice();
    // Refuses the file to be read when it is a destination said before.
    bool isADestination(const std::filesystem::path& file);
    // Records the file as read, through whatever name.
    void remember(const std::filesystem::path& file);

    Console& console_;
    std::string command_;
    sysex::PrivateTempFolder temp_;
    std::vector<tools::FileIdentity> read_;
    std::vector<std::pair<tools::FileIdentity, SameFileWords>> destinations_;
    bool standardInputRead_ = false;
    int status_ = kExitRefused;
};

}  // namespace orbelune::cli
