// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

namespace orbelune::cli {

inline constexpr int kExitUsage = 2;

// The whole command line of orbelune-cli; returns the exit status.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace orbelune::cli
