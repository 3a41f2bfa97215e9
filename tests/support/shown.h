// SPDX-License-Identifier: MIT
// A failure as the user reads it, for tests that check the words.
#pragma once

#include <optional>
#include <ostream>

#include "model/result.h"
#include "tools/message.h"
#include "tools/messages.h"

namespace orbelune::testing {

inline std::optional<tools::Message> shown(const std::optional<tools::ToolFailure>& failure) {
    if (!failure) return std::nullopt;
    return tools::messageFor(*failure);
}
inline std::optional<tools::Message> shown(const std::optional<sysex::FileFailure>& failure) {
    if (!failure) return std::nullopt;
    return tools::messageFor(*failure);
}

inline tools::Message shown(const tools::ToolFailure& failure) { return tools::messageFor(failure); }
inline tools::Message shown(const sysex::FileFailure& failure) { return tools::messageFor(failure); }
inline tools::Message shown(const tools::Outcome& outcome) { return tools::messageFor(outcome); }

}  // namespace orbelune::testing

namespace orbelune::tools {

// A tool's outcome equals the message that says it: tests state the words.
inline bool operator==(const Outcome& outcome, const Message& message) {
    return messageFor(outcome) == message;
}

inline void PrintTo(const Message& message, std::ostream* out) {
    *out << message.title << ": " << message.text;
}

}  // namespace orbelune::tools

namespace orbelune::model {

inline void PrintTo(const Result<Success, tools::ToolFailure>& outcome, std::ostream* out) {
    *out << tools::messageFor(outcome).title << ": " << tools::messageFor(outcome).text;
}

}  // namespace orbelune::model
