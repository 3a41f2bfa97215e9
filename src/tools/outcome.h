// SPDX-License-Identifier: MIT
// What a tool's routine reports: the message the user reads, success included.
#pragma once

#include <cstddef>

#include "model/result.h"

namespace orbelune::tools {

// What a tool did, or why it could not; tools/messages.h has the words.
using Outcome = model::Result<model::Success>;

inline bool succeeded(const Outcome& outcome) { return outcome.ok(); }

inline model::Failure cannotWriteDestination() { return {model::Reason::CannotWriteDestination}; }

// A program asked for by its position (from 0) that the file does not hold.
inline model::Failure noSuchProgram(std::size_t position, std::size_t programs, bool inABank) {
    return {model::Reason::NoSuchProgram, {position, programs, inABank ? 1u : 0u}};
}

}  // namespace orbelune::tools
