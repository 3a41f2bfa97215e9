// SPDX-License-Identifier: MIT
// How a long transfer shows that it is moving, on standard error: on a
// terminal, a line that redraws itself; anywhere else (a log, a pipe, a
// service's journal), a line every few seconds, so that a receive that takes
// minutes is seen going on without a line for every program.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "midi/transfer.h"

namespace orbelune::cli {

using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

inline constexpr std::chrono::seconds kProgressLogged{5};

// "receiving from DEVICE 40/128": on a terminal at every step, drawn over
// the one before, with a newline once done; elsewhere a line of its own,
// once kProgressLogged has passed since the first step or the last line.
midi::Progress progressLines(std::ostream& err, bool terminal, std::string doing,
                             ProgressClock now = std::chrono::steady_clock::now);

}  // namespace orbelune::cli
