// SPDX-License-Identifier: MIT
// What a command talks to, and how it says how things went.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <type_traits>

#include "library/library_failure.h"
#include "midi/midi_failure.h"
#include "model/result.h"
#include "tools/message.h"
#include "tools/outcome.h"

namespace orbelune::cli {

inline constexpr int kExitRefused = 1;

namespace reason {

// The command line's "-" for a file.
struct StandardInputUnreadable {
    bool operator==(const StandardInputUnreadable&) const = default;
};
struct StandardOutputUnwritable {
    bool operator==(const StandardOutputUnwritable&) const = default;
};

}  // namespace reason

struct StreamFailure : model::OneOf<reason::StandardInputUnreadable, reason::StandardOutputUnwritable> {
    using OneOf::OneOf;
};

// The command's standard streams, and whether success is to be said.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool quiet = false;
};

// The program's name on standard error, before what a command says beside
// its result (a warning, what it is about to do, a file it skipped).
std::ostream& note(std::ostream& err);
inline std::ostream& note(Console& console) { return note(console.err); }

// A usage error: "orbelune-cli: WHAT; see 'orbelune-cli COMMAND --help'", and
// the usage status. command: the words of the command, empty for none.
int usageError(std::ostream& err, const std::string& what, const std::string& command);

// "Title: text" on one line, the lines of a two-line text joined by a space;
// where the system refused, "orbelune-cli: PATH: reason" as Unix tools say it.
// about: the file the message is about, when the text does not name it.
void printMessage(std::ostream& stream, const tools::Message& message, const std::string& about = {});

// A routine's outcome as the exit status: the success text on out (unless
// quiet) and 0, or the message on err and 1.
int reportOutcome(const tools::Message& outcome, Console& console, const std::string& about = {});
// Each layer's outcome, or its failure alone; the command line's own failures too.
int reportOutcome(const tools::Outcome& outcome, Console& console, const std::string& about = {});
int reportOutcome(const tools::ToolFailure& failure, Console& console, const std::string& about = {});
int reportOutcome(const midi::MidiFailure& failure, Console& console, const std::string& about = {});
int reportOutcome(const library::LibraryFailure& failure, Console& console, const std::string& about = {});
// A file's or a parameter's failure, or a tool's reason, as the tool's failure.
template <typename Why>
    requires(std::is_constructible_v<tools::ToolFailure, const Why&> && !std::is_same_v<Why, tools::ToolFailure>)
int reportOutcome(const Why& why, Console& console, const std::string& about = {}) {
    return reportOutcome(tools::ToolFailure(why), console, about);
}
int reportOutcome(const midi::MidiOutcome& outcome, Console& console, const std::string& about = {});
// A MIDI failure as the command line says it: a port asked for that is not
// there sends the user to the command that lists them.
tools::Message midiMessageFor(const midi::MidiFailure& failure);
int reportOutcome(const library::LibraryOutcome& outcome, Console& console, const std::string& about = {});
int reportOutcome(const StreamFailure& failure, Console& console, const std::string& about = {});

// A parameter, value or condition typed that is no such thing is a usage
// error of the command (its words, the help hint, the usage status); any
// other failure is said as reportOutcome says it.
int reportRefusal(const tools::ToolFailure& failure, Console& console, const std::string& command);
// A refusal's words on the one line a usage error has.
std::string usageWordsOf(const tools::ToolFailure& failure);

}  // namespace orbelune::cli
