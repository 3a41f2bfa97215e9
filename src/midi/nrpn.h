// SPDX-License-Identifier: MIT
// A parameter change as the synth takes and sends it: NRPN, four control
// changes on the channel (CC 99 and 98 select the parameter by its data
// byte number, CC 6 and 38 carry the value 0-255 as its top bit and its low
// seven). The synth keeps the parameter selected, so a change of the same
// one again needs CC 6 and 38 alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/dump_layout.h"
#include "model/parameters.h"

namespace orbelune::midi {

// The parameters a change over NRPN may set: the sound's (data bytes 0 to
// 222) and the category (240). Not the name's characters, nor the bytes
// nobody documented.
bool isEditableOverNrpn(std::size_t number);
bool isEditableOverNrpn(const model::Parameter& parameter);

struct ParameterSet {
    std::size_t number = 0;
    std::uint8_t value = 0;

    bool operator==(const ParameterSet&) const = default;
};

// Writes changes for one port: it remembers the parameter the synth has
// selected since its first change, and leaves the selection out after.
class NrpnWriter {
public:
    // `device` is the channel minus one.
    explicit NrpnWriter(std::uint8_t device) : device_(device) {}
    // The control changes of one parameter change, each a message of its own.
    std::vector<model::Bytes> messagesOf(const ParameterSet& change);

private:
    std::uint8_t device_;
    std::optional<std::size_t> selected_;
};

// Reads what the synth sends: control changes in, parameter changes out.
class NrpnReader {
public:
    // Listens on the channel (device = channel minus one).
    explicit NrpnReader(std::uint8_t device) : device_(device) {}
    // The change a message completes (its CC 38), if any. Messages of other
    // channels and kinds are passed over.
    std::optional<ParameterSet> read(std::span<const std::uint8_t> message);
    // A control change on the channel that is none of NRPN's came: the
    // synth sends its panel as plain CCs (its MIDI control setting is CC).
    bool heardPlainControlChanges() const { return plainControlChanges_; }

private:
    std::uint8_t device_;
    std::optional<std::uint8_t> selectedHigh_;
    std::optional<std::uint8_t> selectedLow_;
    std::uint8_t valueHigh_ = 0;
    bool plainControlChanges_ = false;
};

}  // namespace orbelune::midi
