// SPDX-License-Identifier: MIT
// A Link without a MIDI server: what the synth "sends" is queued by the
// test, or answers what the transfer sends as it leaves; what the transfer
// sends is kept, and the port can vanish or stop carrying messages.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "midi/link.h"

namespace orbelune::testing {

class FakeLink : public midi::Link {
public:
    // Messages received, in order, as if the synth had sent them: they are
    // there before anything is asked.
    std::deque<model::Bytes> incoming;
    // What the synth sends back for each message that leaves, after it.
    std::function<std::vector<model::Bytes>(const model::Bytes&)> answers;
    // Every message handed to the port.
    std::vector<model::Bytes> sent;
    // The port is gone once this many messages were sent.
    std::optional<std::size_t> vanishesAfter;
    // Only this many messages leave; those handed over after them wait for
    // ever, as behind a server that stopped turning.
    std::optional<std::size_t> carriesOnly;

    bool send(std::span<const std::uint8_t> message) override {
        if (!stillThere()) return false;
        sent.emplace_back(message.begin(), message.end());
        if (answers && sent.size() == messagesOut()) {
            for (model::Bytes& answer : answers(sent.back())) incoming.push_back(std::move(answer));
        }
        return true;
    }
    std::size_t messagesOut() const override { return std::min(sent.size(), carriesOnly.value_or(sent.size())); }
    bool waitUntilSent() override { return messagesOut() == sent.size(); }
    std::optional<model::Bytes> receive(std::chrono::milliseconds) override {
        if (incoming.empty()) return std::nullopt;
        model::Bytes message = std::move(incoming.front());
        incoming.pop_front();
        return message;
    }
    bool stillThere() override { return !vanishesAfter || sent.size() < *vanishesAfter; }
};

}  // namespace orbelune::testing
