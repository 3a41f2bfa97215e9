// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <ostream>

namespace orbelune::cli {

inline constexpr int kExitUsage = 2;

// orbelune-cli with these arguments and standard streams; returns the exit status.
int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace orbelune::cli
