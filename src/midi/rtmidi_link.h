// SPDX-License-Identifier: MIT
// Links to the synth through RtMidi, over ALSA or JACK.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "midi/link.h"

namespace orbelune::midi {

enum class MidiApi { Alsa, Jack };

// "alsa" or "jack", in any case.
std::optional<MidiApi> midiApiNamed(std::string_view name);
// The one asked for, else $ORBELUNE_MIDI_API, else ALSA. Throws MidiError
// for a name that is neither.
MidiApi chosenMidiApi(const std::string& asked);

// Why MIDI could not be used: no server, no such port.
class MidiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PortNames {
    std::vector<std::string> inputs;   // where the synth's answers come from
    std::vector<std::string> outputs;  // where requests and dumps go
};
PortNames listPorts(MidiApi api);

// Opens the input and the output that port names: a number from the lists
// of listPorts (the same for both), or part of a port's name in any case.
std::unique_ptr<Link> openLink(MidiApi api, const std::string& port);

}  // namespace orbelune::midi
