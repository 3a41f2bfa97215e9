// SPDX-License-Identifier: MIT
// The steps every command takes with its source and destination: standard
// input taken in as a file, the one read and check, the same-file rule, and
// a result written to standard output.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "cli/report.h"
#include "model/bank.h"
#include "sysex/load_rules.h"
#include "tools/outcome.h"

namespace orbelune::cli {

// A source read once and accepted: the command works from these bytes and
// never reads the file again.
struct TakenSource {
    // The file read: the one named, or the copy of standard input.
    std::filesystem::path file;
    // The dump, without its padding, for the routines that write a copy of it.
    model::Bytes dump;
    sysex::DumpKind kind;
    // Its programs, read once: what every command reads.
    model::Bank programs;
};

// The source taken in for the use, or nothing after its refusal was printed.
[[nodiscard]] std::optional<TakenSource> takeSource(const std::filesystem::path& source, sysex::DumpUse use,
                                      sysex::PrivateTempFolder& temp, Console& console);

// The same for a command that takes a program, an edit buffer or a bank:
// each as the load of its own kind takes it.
// about: the file a refusal is said of, for commands that read several.
[[nodiscard]] std::optional<TakenSource> takeSourceAsItIs(const std::filesystem::path& source, sysex::PrivateTempFolder& temp,
                                            Console& console, const std::string& about = {});

// FILE, or FILE:N for its program N (from 1). A file whose own name ends in
// ":digits" is that file. A number beyond any bank (0, or above 128) is a
// mistake in the command: its words, for a usage error.
struct NamedPlace {
    std::filesystem::path file;
    std::optional<std::size_t> position;  // from 0
};
[[nodiscard]] model::Result<NamedPlace, std::string> namedPlace(const std::string& place);

// The program FILE[:N] names (its first without N), FILE read once as the
// load of its kind takes it, "-" for standard input. Nothing after saying
// why not: status is then the usage status for a number beyond any bank
// (the help of command named), 1 for a file refused or a program it lacks.
[[nodiscard]] std::optional<model::Program> programNamed(const std::string& place, sysex::PrivateTempFolder& temp,
                                                         Console& console, const std::string& command, int& status);

// The command line's rule: a destination that is the same file as the source
// or the copy read (the same device and inode, through any link or
// spelling) is refused; the same name in another folder is not. True after
// the refusal was printed.
// about: the file the refusal is said of, where the command names it.
bool refusesOverwritingSource(const std::filesystem::path& destination, const std::filesystem::path& source,
                              const TakenSource& taken, Console& console, const std::string& about = {});

// What a write came to: its exit status, and the words of its success that
// are still to be said (none with -q, or for a dump sent to standard output).
struct Written {
    int status = 0;
    std::string said;
};

// Runs a tool that writes the destination and says why it did not; its
// success is left for the command's report. A destination of "-" goes to
// standard output.
Written writeDestinationFor(const std::filesystem::path& destination, sysex::PrivateTempFolder& temp,
                            Console& console,
                            const std::function<tools::Outcome(const std::filesystem::path& written)>& write);

// The same, saying its success at once: for commands whose report is that.
int writeDestination(const std::filesystem::path& destination, sysex::PrivateTempFolder& temp, Console& console,
                     const std::function<tools::Outcome(const std::filesystem::path& written)>& write);

}  // namespace orbelune::cli
