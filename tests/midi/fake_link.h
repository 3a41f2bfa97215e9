// SPDX-License-Identifier: MIT
// A Link without a MIDI server: what the synth "sends" is queued by the
// test, what the transfer sends is kept, and the port can vanish.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "midi/link.h"

namespace orbelune::testing {

class FakeLink : public midi::Link {
public:
    // Messages received, in order, as if the synth had sent them.
    std::deque<model::Bytes> incoming;
    // Every message handed to the port.
    std::vector<model::Bytes> sent;
    // The port is gone once this many messages were sent.
    std::optional<std::size_t> vanishesAfter;

    bool send(std::span<const std::uint8_t> message) override {
        if (!stillThere()) return false;
        sent.emplace_back(message.begin(), message.end());
        return true;
    }
    std::optional<model::Bytes> receive(std::chrono::milliseconds) override {
        if (incoming.empty()) return std::nullopt;
        model::Bytes message = std::move(incoming.front());
        incoming.pop_front();
        return message;
    }
    bool stillThere() override { return !vanishesAfter || sent.size() < *vanishesAfter; }
};

}  // namespace orbelune::testing
