// SPDX-License-Identifier: MIT
// orbelune-cli midi: programs and banks to and from the synth.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/report.h"

namespace orbelune::cli {

struct MidiRequest {
    enum class Action { Ports, Identify, Receive, Send, Capture };
    Action action = Action::Ports;
    std::string api;  // "alsa" or "jack"; empty for $ORBELUNE_MIDI_API or ALSA
    std::string port;
    int channel = 1;
    // Whether --channel was given: a send without it keeps the file's own.
    bool channelGiven = false;
    int timeoutMs = 3000;
    bool json = false;

    // receive: one of the three
    std::string bankLetter;            // a bank range
    int first = 1;
    int last = 128;
    std::vector<std::string> program;  // LETTER NUMBER
    bool editBuffer = false;
    bool partial = false;

    std::filesystem::path file;         // send
    std::filesystem::path destination;  // receive, capture
    std::filesystem::path folder;       // capture: a file for each dump
    int intervalMs = 100;
    bool dryRun = false;
    double seconds = 10;
};

int runMidi(const MidiRequest& request, Console& console);

}  // namespace orbelune::cli
