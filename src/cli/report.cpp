// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <algorithm>

#include "cli/cli.h"
#include "library/messages.h"
#include "midi/messages.h"
#include "tools/messages.h"

namespace orbelune::cli {

// Returns the stream, so the caller can go on writing the rest of the line.
std::ostream& note(std::ostream& err) { return err << "orbelune-cli: "; }

// Returns the status as well as printing, so a command can end with "return usageError(...)". With
// an empty command the hint points to the program's own help.
int usageError(std::ostream& err, const std::string& what, const std::string& command) {
    const std::string help = command.empty() ? "orbelune-cli --help" : "orbelune-cli " + command + " --help";
    note(err) << what << "; see '" << help << "'\n";
    return kExitUsage;
}

// A message with a detail is printed as that detail alone: its title, its text and about are all
// left out.
void printMessage(std::ostream& stream, const tools::Message& message, const std::string& about) {
    if (!message.detail.empty()) {
        note(stream) << message.detail << "\n";
        return;
    }
    // Works on a copy, as the message is const.
    std::string text = message.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (!about.empty()) stream << about << ": ";
    stream << message.title << ": " << text << "\n";
}

// The other overloads end here, so the choice of stream and status is made in one place. Any kind
// but Success goes to err with status 1, and quiet does not silence it.
int reportOutcome(const tools::Message& outcome, Console& console, const std::string& about) {
    if (outcome.kind != tools::MessageKind::Success) {
        printMessage(console.err, outcome, about);
        return kExitRefused;
    }
    if (!console.quiet) console.out << outcome.text << "\n";
    return 0;
}

// Like the overloads below, turns its layer's result into a tools::Message with that layer's
// messageFor and hands it on. A new kind of result needs only such a conversion.
int reportOutcome(const tools::Outcome& outcome, Console& console, const std::string& about) {
    return reportOutcome(tools::messageFor(outcome), console, about);
}

int reportOutcome(const midi::MidiOutcome& outcome, Console& console, const std::string& about) {
    return outcome ? reportOutcome(midi::messageFor(outcome), console, about)
                   : reportOutcome(outcome.failure(), console, about);
}

tools::Message midiMessageFor(const midi::MidiFailure& failure) {
    tools::Message message = midi::messageFor(failure);
    if (std::holds_alternative<midi::reason::NoPortNamed>(failure) ||
        std::holds_alternative<midi::reason::NoDeviceNumbered>(failure) ||
        std::holds_alternative<midi::reason::NoDeviceNamed>(failure)) {
        message.text += "; see 'orbelune-cli midi ports'";
    }
    return message;
}

int reportOutcome(const library::LibraryOutcome& outcome, Console& console, const std::string& about) {
    return reportOutcome(library::messageFor(outcome), console, about);
}

int reportOutcome(const tools::ToolFailure& failure, Console& console, const std::string& about) {
    return reportOutcome(tools::messageFor(failure), console, about);
}

int reportOutcome(const midi::MidiFailure& failure, Console& console, const std::string& about) {
    return reportOutcome(midiMessageFor(failure), console, about);
}

int reportOutcome(const library::LibraryFailure& failure, Console& console, const std::string& about) {
    return reportOutcome(library::messageFor(failure), console, about);
}

// StreamFailure has two alternatives, so one that is not about input is about output. The message
// is built here, and with kind Error it takes the refused path.
int reportOutcome(const StreamFailure& failure, Console& console, const std::string& about) {
    const bool input = std::holds_alternative<reason::StandardInputUnreadable>(failure);
    return reportOutcome(tools::Message{"Error",
                                        input ? "Sorry, standard input could not be read"
                                              : "Sorry, standard output could not be written",
                                        tools::MessageKind::Error},
                         console, about);
}

int reportRefusal(const tools::ToolFailure& failure, Console& console, const std::string& command) {
    const auto* parameter = std::get_if<model::ParameterFailure>(&failure);
    if (!parameter || !model::isOfTheWords(*parameter)) return reportOutcome(failure, console);
    return usageError(console.err, usageWordsOf(failure), command);
}

std::string usageWordsOf(const tools::ToolFailure& failure) {
    std::string words = tools::messageFor(failure).text;
    std::replace(words.begin(), words.end(), '\n', ' ');
    return words;
}

}  // namespace orbelune::cli
