// SPDX-License-Identifier: MIT
// Links to the synth over ALSA, through RtMidi, or over JACK, through
// Orbelune's own link (jack_link.h): RtMidi makes no JACK client.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "midi/devices.h"
#include "midi/link.h"

namespace orbelune::midi {

enum class MidiApi { Alsa, Jack };

// "alsa" or "jack", in any case.
std::optional<MidiApi> midiApiNamed(std::string_view name);
// The one asked for, else $ORBELUNE_MIDI_API, else ALSA. Throws MidiError
// for a name that is neither.
MidiApi chosenMidiApi(const std::string& asked);

// Why MIDI could not be used: no server, no such port.

// The ports of the MIDI system, and the devices they make. Throws MidiError
// when the system cannot be reached, or no JACK server runs or answers.
PortNames listPorts(MidiApi api);
std::vector<Device> listDevices(MidiApi api);

// What a transfer needs of the device: a send only its output, a capture
// only its input, the others both ways.
enum class Directions { Both, InputOnly, OutputOnly };

// Ports chosen by their exact names, for a synth whose input and output
// the pairing cannot tell belong together. Empty: the device's own.
struct ChosenPorts {
    std::string input;
    std::string output;
};

// Opens the device that port names (see chooseDevice) in the directions
// needed, with the ports chosen in place of its own; with both ports
// chosen, the port may be empty. Throws MidiError, in the user's words,
// when it cannot.
std::unique_ptr<Link> openLink(MidiApi api, const std::string& port, Directions needed = Directions::Both,
                               const ChosenPorts& chosen = {});

}  // namespace orbelune::midi
