// SPDX-License-Identifier: MIT
// Programs to the synth, read back when asked: the one send of the command
// line, the Synth window and the bank editor.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "midi/transfer.h"
#include "midi/verify.h"
#include "model/bank.h"

namespace orbelune::midi {

struct SendRequest {
    // Every message on this device ID (the channel minus one), so that the
    // synth listening there takes them; unset, each keeps its own.
    std::optional<std::uint8_t> device;
    bool verify = true;
    milliseconds interval = kDefaultInterval;
    milliseconds timeout = kDefaultTimeout;
    unsigned retries = kDefaultRetries;
};

struct [[nodiscard]] SendResult {
    Sent sent;
    // Only when asked for and everything was sent.
    std::optional<Verification> verification;
};

// The bank's programs, each to the slot its bank and number bytes name (an
// edit buffer alone to the edit buffer), then each slot read back when
// asked. Progress counts the programs sent, then the slots read back.
SendResult sendBank(Link& link, const model::Bank& programs, const SendRequest& request, const Progress& sending = {},
                    const Progress& checking = {}, const std::atomic<bool>* cancel = nullptr);

// The send in one result, as both front ends show it.
MidiOutcome outcomeOf(const SendResult& result);

}  // namespace orbelune::midi
