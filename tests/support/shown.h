// SPDX-License-Identifier: MIT
// A failure as the user reads it, for tests that check the words.
#pragma once

#include <optional>

#include "model/result.h"
#include "sysex/message.h"
#include "tools/messages.h"

namespace orbelune::testing {

inline std::optional<sysex::Message> shown(const std::optional<model::Failure>& failure) {
    if (!failure) return std::nullopt;
    return tools::messageFor(*failure);
}

inline sysex::Message shown(const model::Failure& failure) { return tools::messageFor(failure); }

}  // namespace orbelune::testing
