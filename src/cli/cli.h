// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orbelune::cli {

inline constexpr int kExitUsage = 2;

// orbelune-cli with these arguments and standard streams; returns the exit status.
int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

// Every command as it is typed before its options, from "info" to "midi
// listen": what the tests hold to the rules that every command keeps, so
// that a command added later is held to them too.
std::vector<std::string> commandList();

}  // namespace orbelune::cli
