// SPDX-License-Identifier: MIT
// orbelune-cli midi: programs and banks to and from the synth.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"
#include "export/daw_names.h"

namespace orbelune::cli {

struct MidiRequest {
    enum class Action { Ports, Identify, Receive, Send, Capture, Compare, Names, Set, Play, Listen };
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
    // every bank, A to H, each into a file of its own in the folder
    bool all = false;
    std::string nameFormat = "{bank}.syx";
    bool replace = false;
    bool partial = false;
    // how often a program that did not come is asked for again by itself
    unsigned retries = 2;

    // names: the list a DAW reads, when one is asked for
    std::optional<exporting::NameFormat> listFormat;
    // set: "PARAMETER=VALUE", in the order given
    std::vector<std::string> settings;
    // play: FILE[:N]
    std::string place;
    // listen: ends after this many changes, or this many seconds; neither
    // given, at Ctrl+C
    std::optional<std::size_t> count;
    std::optional<double> listenSeconds;
    std::filesystem::path file;         // send, compare
    bool verify = false;                // send: read each slot back
    std::filesystem::path destination;  // receive, capture
    std::filesystem::path folder;       // capture: a file for each dump; receive --all
    int intervalMs = 100;
    bool dryRun = false;
    double seconds = 10;
};

int runMidi(const MidiRequest& request, CommandFiles& files);

}  // namespace orbelune::cli
