// SPDX-License-Identifier: MIT
// What a tool's routine reports: the message the user reads, success included.
#pragma once

#include <cstddef>
#include <string_view>

#include "sysex/message.h"

namespace orbelune::tools {

using Outcome = sysex::Message;

inline bool succeeded(const Outcome& outcome) { return outcome.kind == sysex::MessageKind::Success; }

// Every success is said alike: the title, "Everything OK!", then what was done.
inline Outcome success(std::string_view done) {
    return {"Success!", sysex::twoLines("Everything OK!", done), sysex::MessageKind::Success};
}

inline Outcome cannotWriteDestination() {
    return {"Error", "Cannot write to destination folder", sysex::MessageKind::Error};
}

// A program asked for by its position (from 0) that the file does not hold.
Outcome noSuchProgram(std::size_t position, std::size_t programs, bool inABank);

}  // namespace orbelune::tools
