// SPDX-License-Identifier: MIT
// What a command talks to, and how it says how things went.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "model/result.h"
#include "tools/message.h"
#include "tools/outcome.h"

namespace orbelune::cli {

inline constexpr int kExitRefused = 1;

// The command's standard streams, and whether success is to be said.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool quiet = false;
};

// "Title: text" on one line, the lines of a two-line text joined by a space;
// where the system refused, "orbelune-cli: PATH: reason" as Unix tools say it.
// about: the file the message is about, when the text does not name it.
void printMessage(std::ostream& stream, const tools::Message& message, const std::string& about = {});

// A routine's outcome as the exit status: the success text on out (unless
// quiet) and 0, or the message on err and 1.
int reportOutcome(const tools::Message& outcome, Console& console, const std::string& about = {});
// A failure in the same words, on err, and 1.
int reportOutcome(const model::Failure& failure, Console& console, const std::string& about = {});
int reportOutcome(const tools::Outcome& outcome, Console& console, const std::string& about = {});

}  // namespace orbelune::cli
