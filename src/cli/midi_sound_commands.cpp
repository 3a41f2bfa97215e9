// SPDX-License-Identifier: MIT
#include "cli/midi_sound_commands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <utility>

#include "cli/formatted.h"
#include "cli/json_shapes.h"
#include "cli/report.h"
#include "cli/standard_streams.h"
#include "cli/command_files.h"
#include "midi/audition.h"
#include "midi/nrpn.h"
#include "model/program.h"
#include "tools/counted.h"
#include "tools/messages.h"

namespace orbelune::cli {

namespace {

// Turns typed settings into NRPN messages, starts a program playing on the synth, and prints
// parameter changes as they arrive from it. Settings go through plannedChanges, which refuses the
// whole list at the first bad one; setUsageError keeps only that refusal, while setParameters
// sends the plan if it has a link and then prints it. listen runs the other way, from received
// bytes through an NrpnReader to one output line per change. Results go to console.out as text or
// JSON, while progress and failures go through note(). Listening and its signal handler share one
// flag, interrupted.
struct PlannedChange {
    const model::Parameter* parameter;
    std::uint8_t value;
    std::vector<model::Bytes> messages;
};

// Joins the bytes of all messages into one run with no mark between messages: {B0 63} and {B0 62}
// give "B0 63 B0 62".
std::string hexOf(const std::vector<model::Bytes>& messages) {
    std::string hex;
    for (const model::Bytes& message : messages) {
        for (const std::uint8_t byte : message) {
            // Two digits and the terminating null need three chars, so four are enough for any
            // byte.
            char two[4];
            std::snprintf(two, sizeof two, "%02X", byte);
            if (!hex.empty()) hex += ' ';
            hex += two;
        }
    }
    return hex;
}

void writeChangesText(const std::vector<PlannedChange>& changes, std::ostream& out) {
    for (const PlannedChange& change : changes) {
        const model::ParameterValue value{change.parameter, change.value, change.parameter->textOf(change.value)};
        out << change.parameter->number << "  " << change.parameter->name << " = " << model::valueWithText(value)
            << "  " << hexOf(change.messages) << "\n";
    }
}

void writeChangesJson(const std::vector<PlannedChange>& changes, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Lines);
    for (const PlannedChange& change : changes) {
        json.beginObject()
            .key("number")
            .number(change.parameter->number)
            .key("name")
            .string(change.parameter->name)
            .key("value")
            .number(int{change.value})
            .key("text")
            .string(change.parameter->textOf(change.value))
            .key("messages")
            .string(hexOf(change.messages));
        json.endObject();
    }
    json.endArray();
}

// What was typed, each setting read and checked; a refusal's words.
model::Result<std::vector<PlannedChange>, std::string> plannedChanges(const MidiRequest& r) {
    midi::NrpnWriter writer(model::deviceByteForChannel(r.channel));
    std::vector<PlannedChange> changes;
    for (const std::string& text : r.settings) {
        const auto setting = model::parseParameterSetting(text);
        if (!setting) return usageWordsOf(tools::ToolFailure(setting.failure()));
        const model::Parameter& parameter = *setting->parameter;
        // A setting can parse and still be refused here, since the parser accepts parameters that
        // NRPN does not reach.
        if (!midi::isEditableOverNrpn(parameter)) {
            return parameter.name + " cannot be set over MIDI: only the sound's parameters (0 to 222) and the "
                   "category (240) can";
        }
        // Keeps the parameter's address, not a copy, so the parameter must outlive the parsed
        // setting, which ends with this pass of the loop.
        changes.push_back({&parameter, setting->value, writer.messagesOf({parameter.number, setting->value})});
    }
    return changes;
}

}  // namespace

// Runs the same planning as the send and drops the messages, so the check and the send apply the
// same rules.
std::optional<std::string> setUsageError(const MidiRequest& request) {
    auto changes = plannedChanges(request);
    if (!changes) return changes.failure();
    return std::nullopt;
}

int setParameters(midi::Link* link, const MidiRequest& r, Console& console) {
    auto changes = plannedChanges(r);
    // Checked before the port was opened; read again here, as it was typed.
    if (!changes) return kExitRefused;
    const Formatters<std::vector<PlannedChange>> formatters{writeChangesText, writeChangesJson};
    // A null link skips the sending and its note; the plan is still printed below and the result
    // is 0.
    if (link) {
        // Counts messages, not changes, since one change may take several. If the fifth message is
        // refused, the note says 4; those four stay sent, and nothing is printed to console.out.
        std::size_t sent = 0;
        for (const PlannedChange& change : *changes) {
            for (const model::Bytes& message : change.messages) {
                if (!link->send(message)) {
                    note(console) << "the synth's port took " << sent << " of the messages, then no more\n";
                    return kExitRefused;
                }
                ++sent;
            }
        }
        if (!console.quiet && !r.json) {
            note(console) << "sent " << tools::counted(changes->size(), "parameter change", "parameter changes")
                          << " on channel " << r.channel << "\n";
        }
    }
    print(*changes, formatters, r.json, console.out);
    return 0;
}


namespace {

struct Played {
    // As typed, FILE[:N].
    std::string place;
    std::string name;
    int channel;
};

void writePlayedText(const Played& p, std::ostream& out) {
    out << "Playing \"" << p.name << "\" (" << p.place << ") on channel " << p.channel << "\n";
}

// Precondition: p.place has already parsed as FILE[:N], because the result is dereferenced
// unchecked. A place without :N passes 0 as its position.
void writePlayedJson(const Played& p, exporting::JsonWriter& json) {
    // Read already: the place names a program.
    const NamedPlace named = *namedPlace(p.place);
    json.beginObject();
    writeProgramPlace(json, named.file.string(), named.position.value_or(0));
    json.key("name").string(p.name).key("channel").number(p.channel);
    json.endObject();
}

}  // namespace

namespace {

// Written by the signal handler and read by listen between waits, hence atomic.
std::atomic<bool> interrupted{false};
// Only sets the flag: little else is allowed inside a signal handler, so printing and clean-up are
// left to the loop.
extern "C" void stopListening(int) { interrupted = true; }

// Ctrl+C ends the listening, not the program: put back as it was after.
class InterruptEndsListening {
public:
    // Installs the handler and keeps the former one for the destructor. Clearing the flag stops a
    // Ctrl+C from an earlier listen from ending this one at once.
    InterruptEndsListening() : before_(std::signal(SIGINT, stopListening)) { interrupted = false; }
    ~InterruptEndsListening() { std::signal(SIGINT, before_); }
    // A copy would put the former handler back a second time, perhaps while the other object is
    // still in use.
    InterruptEndsListening(const InterruptEndsListening&) = delete;
    InterruptEndsListening& operator=(const InterruptEndsListening&) = delete;

private:
    void (*before_)(int);
};

}  // namespace

// Ends with 0 on Ctrl+C, at the time limit or at the count, and with kExitRefused if the port goes
// away. The guard comes first so that Ctrl+C is caught for the whole call and the old handler
// returns on every return path.
int listen(midi::Link& link, const MidiRequest& r, Console& console) {
    const InterruptEndsListening ctrlC;
    midi::NrpnReader reader(model::deviceByteForChannel(r.channel));
    const auto start = std::chrono::steady_clock::now();
    // The steady clock keeps the limit right when the system time is changed. Without
    // listenSeconds only the interrupt can make this true.
    const auto over = [&] {
        return interrupted || (r.listenSeconds && std::chrono::steady_clock::now() - start >=
                                                      std::chrono::duration<double>(*r.listenSeconds));
    };
    bool saidPlain = false;
    std::size_t heard = 0;
    if (!console.quiet && !r.json) note(console) << "listening on channel " << r.channel << " (Ctrl+C ends)\n";
    // A count of 0 ends before anything is received, as 0 < 0 is false.
    while (!over() && (!r.count || heard < *r.count)) {
        // Short waits, so that the time and Ctrl+C are seen soon.
        const std::optional<model::Bytes> message = link.receive(std::chrono::milliseconds(50));
        if (!message) {
            // Asked only after an empty wait, so messages still arriving are read before the port
            // is given up.
            if (!link.stillThere()) {
                note(console) << "the synth's port went away\n";
                return kExitRefused;
            }
            continue;
        }
        const std::optional<midi::ParameterSet> change = reader.read(*message);
        // std::exchange returns the old flag while setting it, so the hint appears once per call.
        // The && keeps the flag untouched until plain control changes are heard.
        if (reader.heardPlainControlChanges() && !std::exchange(saidPlain, true)) {
            note(console) << "the synth sends its panel as plain control changes, which are not read "
                             "here: set its MIDI control setting (and its USB control setting) to NRPN\n";
        }
        // Not every message completes a change; the reader lives outside the loop, so it can carry
        // what it has read from one message to the next.
        if (!change) continue;
        const std::vector<model::Parameter>& table = model::parameterTable();
        // The number comes from the wire and indexes the table, so one past the end is dropped. It
        // does not count towards r.count either.
        if (change->number >= table.size()) continue;
        const model::Parameter& parameter = table[change->number];
        const std::string text = parameter.textOf(change->value);
        if (r.json) {
            {
                // Each change gets a writer of its own, gone before the newline is written, so
                // every line is a separate JSON object rather than part of an array.
                exporting::JsonWriter json(console.out);
                json.beginObject()
                    .key("channel")
                    .number(r.channel)
                    .key("number")
                    .number(parameter.number)
                    .key("name")
                    .string(parameter.name)
                    .key("value")
                    .number(int{change->value})
                    .key("text")
                    .string(text);
                json.endObject();
            }
            console.out << "\n";
        } else {
            // Tabs separate the four fields, so names with spaces stay whole. Going through int
            // prints the value as digits, where a byte type would come out as a character.
            console.out << parameter.number << '\t' << parameter.name << '\t' << int{change->value} << '\t' << text
                        << '\n';
        }
        // A script reads each line as the knob turns.
        console.out.flush();
        // Reached only for a change that was printed, which makes --count a number of output
        // lines.
        ++heard;
    }
    return 0;
}

// Reports the program as playing only after audition succeeds; on failure console.out gets
// nothing.
int play(midi::Link& link, const model::Program& program, const MidiRequest& r, Console& console) {
    if (!midi::audition(link, program, model::deviceByteForChannel(r.channel))) {
        note(console) << "the synth's port did not take the program\n";
        return kExitRefused;
    }
    std::string name = program.name();
    // Cuts trailing spaces: in "Pad  " the last other character is at 2, so erasing starts at 3.
    // For a name of spaces alone, npos + 1 wraps to 0 and the name becomes empty.
    name.erase(name.find_last_not_of(' ') + 1);
    print(Played{r.place, name, r.channel}, {writePlayedText, writePlayedJson}, r.json, console.out);
    return 0;
}

}  // namespace orbelune::cli
