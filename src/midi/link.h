// SPDX-License-Identifier: MIT
// What a transfer needs of the MIDI connection to the synth: tests drive it
// through a real JACK server, or with a fake.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/dump_layout.h"

namespace orbelune::midi {

class Link {
public:
    virtual ~Link() = default;
    // False when the message could not be handed to the port.
    virtual bool send(std::span<const std::uint8_t> message) = 0;
    // How many messages have left for the device since the link was opened:
    // written out to it, not only handed over. A transfer that ends early
    // counts by this what the synth can have got.
    virtual std::size_t messagesOut() const = 0;
    // Until every message handed over has been written out, or can no longer
    // be: false then (the MIDI system stopped carrying them).
    virtual bool waitUntilSent() = 0;
    // The next whole message received, or nothing when none came in time.
    virtual std::optional<model::Bytes> receive(std::chrono::milliseconds timeout) = 0;
    // False once a port the link was opened on is gone.
    virtual bool stillThere() = 0;
    // The device, as the user knows it, for progress lines.
    virtual std::string deviceName() const { return {}; }
};

}  // namespace orbelune::midi
