// SPDX-License-Identifier: MIT
#include "cli/midi_commands.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <unistd.h>

#include "cli/cli.h"
#include "cli/command_files.h"
#include "cli/json.h"
#include "cli/standard_streams.h"
#include "midi/rtmidi_link.h"
#include "midi/transfer.h"
#include "tools/write_outcome.h"

namespace orbelune::cli {
namespace {

using midi::milliseconds;

// A line on standard error that redraws itself, on a terminal only.
midi::Progress progressLine(Console& console, const char* doing) {
    if (isatty(STDERR_FILENO) == 0 || &console.err != &std::cerr) return {};
    return [&console, doing](std::size_t done, std::size_t total) {
        console.err << "\r" << doing << " " << done << "/" << total << (done == total ? "\n" : "") << std::flush;
    };
}

std::uint8_t deviceOf(const MidiRequest& r) { return static_cast<std::uint8_t>(r.channel - 1); }

int ports(midi::MidiApi api, const MidiRequest& r, Console& console) {
    const midi::PortNames names = midi::listPorts(api);
    std::ostream& out = console.out;
    if (r.json) {
        const auto list = [&out](const std::vector<std::string>& ports) {
            out << "[";
            for (std::size_t i = 0; i < ports.size(); ++i) {
                out << (i ? ", " : "");
                writeJsonString(out, ports[i]);
            }
            out << "]";
        };
        out << "{\"api\": \"" << (api == midi::MidiApi::Jack ? "jack" : "alsa") << "\", \"inputs\": ";
        list(names.inputs);
        out << ", \"outputs\": ";
        list(names.outputs);
        out << "}\n";
        return 0;
    }
    out << "inputs (the synth's answers come from):\n";
    for (std::size_t i = 0; i < names.inputs.size(); ++i) out << "  " << i << "  " << names.inputs[i] << "\n";
    out << "outputs (requests and dumps go to):\n";
    for (std::size_t i = 0; i < names.outputs.size(); ++i) out << "  " << i << "  " << names.outputs[i] << "\n";
    return 0;
}

int identify(midi::Link& link, const MidiRequest& r, Console& console) {
    const midi::Identity identity = midi::identify(link, milliseconds(r.timeoutMs));
    if (!identity.device) return reportOutcome(*identity.failure, console);
    if (r.json) {
        console.out << "{\"device\": " << int{*identity.device} << ", \"channel\": " << *identity.device + 1 << "}\n";
    } else {
        console.out << "A DeepMind answered: device ID " << int{*identity.device} << ", MIDI channel "
                    << *identity.device + 1 << "\n";
    }
    return 0;
}

// What receive is asked for, or why the line does not say.
std::optional<std::string> receiveUsageError(const MidiRequest& r) {
    if (r.bank.empty() && r.program.empty() && !r.editBuffer) return "receive needs --bank, --program or --edit-buffer";
    if (!r.bank.empty() && r.first > r.last) return "--first comes after --last";
    if (!r.program.empty()) {
        const bool letter = sysex::bankByteForLetter(r.program[0]).has_value();
        const std::string& number = r.program[1];
        const bool digits = !number.empty() && number.size() <= 3 &&
                            std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!letter || !digits || std::stoi(number) < 1 || std::stoi(number) > 128) {
            return "--program takes a bank letter A to H and a number 1 to 128";
        }
    }
    return std::nullopt;
}

int receive(midi::Link& link, const MidiRequest& r, Console& console) {
    sysex::PrivateTempFolder temp;
    const milliseconds timeout(r.timeoutMs);
    midi::Received received;
    const char* what = "Bank";
    if (r.editBuffer) {
        received = midi::receiveEditBuffer(link, deviceOf(r), timeout);
        what = "Edit buffer";
    } else if (!r.program.empty()) {
        const auto bank = sysex::bankByteForLetter(r.program[0]).value_or(0);
        received = midi::receiveProgram(link, deviceOf(r), bank, static_cast<std::uint8_t>(std::stoi(r.program[1]) - 1),
                                        timeout);
        what = "Program";
    } else {
        const auto bank = sysex::bankByteForLetter(r.bank).value_or(0);
        received = midi::receiveBank(link, deviceOf(r), bank, static_cast<std::uint8_t>(r.first - 1),
                                     static_cast<std::uint8_t>(r.last - 1), timeout, progressLine(console, "receiving"));
    }
    const bool writeWhatCame = !received.failure || (r.partial && !received.dump.empty() && !received.cancelled);
    if (received.failure) printMessage(console.err, *received.failure);
    if (!writeWhatCame) return kExitRefused;

    Console writing = console;
    writing.quiet = console.quiet || r.json;
    const int status = writeDestination(r.destination, temp, writing, [&](const std::filesystem::path& out) {
        return tools::replaceDestination(out, received.dump,
                                         {"Success!",
                                          sysex::twoLines("Everything OK!", std::string(what) + " received succesfully"),
                                          sysex::MessageKind::Success},
                                         tools::cannotWriteDestination());
    });
    if (status == 0 && r.json) {
        console.out << "{\"destination\": ";
        writeJsonString(console.out, r.destination.string());
        console.out << ", \"bytes\": " << received.dump.size() << ", \"missing\": [";
        for (std::size_t i = 0; i < received.missing.size(); ++i) {
            const std::uint8_t bank = sysex::bankByteForLetter(r.program.empty() ? r.bank : r.program[0]).value_or(0);
            console.out << (i ? ", " : "") << "\"" << midi::slotName(bank, received.missing[i]) << "\"";
        }
        console.out << "]}\n";
    }
    // What came was written, but it is not all that was asked.
    return status != 0 ? status : (received.failure ? kExitRefused : 0);
}

int send(midi::Link* link, const MidiRequest& r, Console& console) {
    sysex::PrivateTempFolder temp;
    const auto taken = takeSourceAsItIs(r.file, temp, console);
    if (!taken) return kExitRefused;
    const std::string slots = midi::slotsReplacedBy(taken->dump, taken->kind);
    if (r.dryRun || !link) {
        if (r.json) {
            console.out << "{\"file\": ";
            writeJsonString(console.out, r.file.string());
            console.out << ", \"replaces\": \"" << slots << "\", \"sent\": 0}\n";
        } else {
            console.out << "Would replace on the synth: " << slots << "\n";
        }
        return 0;
    }
    if (!console.quiet && !r.json) console.err << "orbelune-cli: replacing on the synth: " << slots << "\n";
    const midi::Sent sent = midi::sendDump(*link, taken->dump, taken->kind, milliseconds(r.intervalMs),
                                           progressLine(console, "sending"));
    if (sent.failure) return reportOutcome(*sent.failure, console);
    if (r.json) {
        console.out << "{\"file\": ";
        writeJsonString(console.out, r.file.string());
        console.out << ", \"replaces\": \"" << slots << "\", \"sent\": " << sent.messages << "}\n";
    } else if (!console.quiet) {
        console.out << "Everything OK!\n" << sent.messages << (sent.messages == 1 ? " program" : " programs")
                    << " sent succesfully\n";
    }
    return 0;
}

int capture(midi::Link& link, const MidiRequest& r, Console& console) {
    sysex::PrivateTempFolder temp;
    const midi::Received received =
        midi::capture(link, milliseconds(static_cast<long long>(r.seconds * 1000)));
    if (received.failure) return reportOutcome(*received.failure, console);
    Console writing = console;
    writing.quiet = console.quiet || r.json;
    const int status = writeDestination(r.destination, temp, writing, [&](const std::filesystem::path& out) {
        return tools::replaceDestination(out, received.dump,
                                         {"Success!", sysex::twoLines("Everything OK!", "Dumps captured succesfully"),
                                          sysex::MessageKind::Success},
                                         tools::cannotWriteDestination());
    });
    if (status == 0 && r.json) {
        console.out << "{\"destination\": ";
        writeJsonString(console.out, r.destination.string());
        console.out << ", \"bytes\": " << received.dump.size() << "}\n";
    }
    return status;
}

}  // namespace

int runMidi(const MidiRequest& r, Console& console) {
    try {
        const midi::MidiApi api = midi::chosenMidiApi(r.api);
        if (r.action == MidiRequest::Action::Ports) return ports(api, r, console);
        if (r.action == MidiRequest::Action::Receive) {
            if (const std::optional<std::string> error = receiveUsageError(r)) {
                console.err << "orbelune-cli: " << *error << "; see 'orbelune-cli midi receive --help'\n";
                return kExitUsage;
            }
        }
        if (r.action == MidiRequest::Action::Send && r.dryRun) return send(nullptr, r, console);
        const std::unique_ptr<midi::Link> link = midi::openLink(api, r.port);
        switch (r.action) {
            case MidiRequest::Action::Identify: return identify(*link, r, console);
            case MidiRequest::Action::Receive: return receive(*link, r, console);
            case MidiRequest::Action::Send: return send(link.get(), r, console);
            case MidiRequest::Action::Capture: return capture(*link, r, console);
            case MidiRequest::Action::Ports: break;
        }
        return 0;
    } catch (const midi::MidiError& error) {
        console.err << "orbelune-cli: " << error.what() << "\n";
        return kExitRefused;
    }
}

}  // namespace orbelune::cli
