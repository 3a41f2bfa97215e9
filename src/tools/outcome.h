// SPDX-License-Identifier: MIT
// What a tool's routine reports: the message the user reads, success included.
#pragma once

#include <cstddef>

#include "model/result.h"
#include "tools/tool_failure.h"

namespace orbelune::tools {

// What a tool did, or why it could not; tools/messages.h has the words.
using Outcome = model::Result<model::Success, ToolFailure>;

inline bool succeeded(const Outcome& outcome) { return outcome.ok(); }

inline reason::CannotWriteDestination cannotWriteDestination() { return {}; }

// A program asked for by its position (from 0) that the file does not hold.
inline reason::NoSuchProgram noSuchProgram(std::size_t position, std::size_t programs, bool inABank) {
    return {.position = position, .programsHeld = programs, .inABank = inABank};
}

}  // namespace orbelune::tools
