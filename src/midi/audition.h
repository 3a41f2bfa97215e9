// SPDX-License-Identifier: MIT
// Hearing a program without storing it: the synth's edit buffer, and for a
// user with no keyboard at hand a note played after it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "midi/link.h"
#include "model/program.h"

namespace orbelune::midi {

struct TestNote {
    std::uint8_t note = 60;  // middle C
    std::uint8_t velocity = 100;
    std::chrono::milliseconds length{500};
};

// The program as an edit-buffer dump on the device (the channel minus one),
// then the note, held for its length or until cancelled, and let go. False
// when the port did not take a message.
[[nodiscard]] bool audition(Link& link, const model::Program& program, std::uint8_t device,
                            const std::optional<TestNote>& note = std::nullopt,
                            const std::atomic<bool>* cancel = nullptr);

}  // namespace orbelune::midi
