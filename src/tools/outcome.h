// SPDX-License-Identifier: MIT
// What a tool's routine reports: the message the user reads, success included.
#pragma once

#include "sysex/message.h"

namespace orbelune::tools {

using Outcome = sysex::Message;

inline bool succeeded(const Outcome& outcome) { return outcome.kind == sysex::MessageKind::Success; }

// A file that passed its load and cannot be read when the tool needs it again.
inline Outcome sourceNoLongerReadable() {
    return {"Error", "Sorry, the file cannot be read any more", sysex::MessageKind::Error};
}

inline Outcome cannotWriteDestination() {
    return {"Error", "Cannot write to destination folder", sysex::MessageKind::Error};
}

}  // namespace orbelune::tools
