// SPDX-License-Identifier: MIT
// Parameter changes made faster than they are worth sending (a slider
// dragged through 1,000 values in a second): each parameter goes at most
// once a pause, and its last value always goes. The clock is the caller's,
// so that a test sets the time.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "midi/nrpn.h"

namespace orbelune::midi {

class ChangePacing {
public:
    using Clock = std::chrono::steady_clock;
    // The pause unless the settings name another (changePauseMs).
    static constexpr std::chrono::milliseconds kDefaultPause{5};

    explicit ChangePacing(std::chrono::milliseconds pause = kDefaultPause) : pause_(pause) {}

    // A new value of a parameter, set at `now`: it replaces a value of the
    // same parameter still waiting.
    void set(const ParameterSet& change, Clock::time_point now);
    // The changes to send at `now`, in the order their parameters were first
    // set; each parameter's latest value. What is not yet due waits.
    std::vector<ParameterSet> due(Clock::time_point now);
    // When the next waiting change is due; nothing when none waits.
    std::optional<Clock::time_point> nextDue() const;

private:
    struct Waiting {
        ParameterSet change;
        Clock::time_point due;
    };
    struct Sent {
        std::size_t number;
        Clock::time_point at;
    };

    std::chrono::milliseconds pause_;
    std::vector<Waiting> waiting_;
    std::vector<Sent> sent_;
};

}  // namespace orbelune::midi
