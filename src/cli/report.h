// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <ostream>
#include <string>

#include "sysex/message.h"

namespace orbelune::cli {

inline constexpr int kExitRefused = 1;

// "Title: text" on one line, the lines of a two-line text joined by a space.
inline void printMessage(std::ostream& stream, const sysex::Message& message) {
    std::string text = message.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    stream << message.title << ": " << text << "\n";
}

// A routine's outcome as the exit status: the success text on out and 0, or
// the message on err and 1.
inline int reportOutcome(const sysex::Message& outcome, std::ostream& out, std::ostream& err) {
    if (outcome.kind != sysex::MessageKind::Success) {
        printMessage(err, outcome);
        return kExitRefused;
    }
    out << outcome.text << "\n";
    return 0;
}

}  // namespace orbelune::cli
