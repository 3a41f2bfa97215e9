// SPDX-License-Identifier: MIT
// A transfer's failure as the user reads it.
#pragma once

#include <optional>

#include "midi/messages.h"
#include "support/shown.h"

namespace orbelune::testing {

inline tools::Message shown(const midi::MidiFailure& failure) { return midi::messageFor(failure); }
inline tools::Message shown(const midi::MidiOutcome& outcome) { return midi::messageFor(outcome); }
inline std::optional<tools::Message> shown(const std::optional<midi::MidiFailure>& failure) {
    if (!failure) return std::nullopt;
    return midi::messageFor(*failure);
}

}  // namespace orbelune::testing
