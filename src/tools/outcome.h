// SPDX-License-Identifier: MIT
// What a tool's routine reports: the message the user reads, success included.
#pragma once

#include "sysex/message.h"

namespace orbelune::tools {

using Outcome = sysex::Message;

inline bool succeeded(const Outcome& outcome) { return outcome.kind == sysex::MessageKind::Success; }

inline Outcome cannotWriteDestination() {
    return {"Error", "Cannot write to destination folder", sysex::MessageKind::Error};
}

}  // namespace orbelune::tools
