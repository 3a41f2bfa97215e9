// SPDX-License-Identifier: MIT
// MIDI ports as the devices they belong to: a synth's input and output,
// listed apart by the MIDI system, are one device with one number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "midi/midi_failure.h"

namespace orbelune::midi {

struct PortNames {
    std::vector<std::string> inputs;   // where the synth's answers come from
    std::vector<std::string> outputs;  // where requests and dumps go
};

struct Device {
    // The port's name when both directions share it, else both names.
    std::string name;
    std::optional<std::string> input;
    std::optional<std::string> output;
};

// Pairs each input with the output whose name is the same once the words of
// direction are left out ("capture"/"playback", "in"/"out",
// "input"/"output", as words or as "-in"/"_out" suffixes). Paired devices
// first, in the order of the inputs; then lone inputs, then lone outputs.
std::vector<Device> devicesOf(const PortNames& ports);

struct [[nodiscard]] DeviceChoice {
    std::optional<Device> device;
    // Why no device was chosen: none matched, or two did. Set exactly when
    // no device is.
    std::optional<MidiFailure> refusal;
};

// The device named by its number in the list, or by part of its name (or of
// one of its ports' names) in any case. A text that matches two devices
// chooses neither.
DeviceChoice chooseDevice(const std::vector<Device>& devices, std::string_view wanted);

// The port asked for, else $ORBELUNE_MIDI_PORT; empty when neither says one.
std::string portAsked(const std::string& asked);

}  // namespace orbelune::midi
