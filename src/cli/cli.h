// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace orbelune::cli {

inline constexpr int kExitUsage = 2;

// orbelune-cli with these arguments and standard streams; returns the exit status.
int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

// Every command set up as run sets it up, for a walk over them all: a rule
// that every command or option must keep is tested over this, so that a
// command added later is held to it too. What the options fill in is read
// by nobody.
void visitEveryCommand(const std::function<void(CLI::App& app)>& visit);

// Every command as it is typed before its options, from "info" to "midi
// listen": what the tests hold to the rules that every command keeps, so
// that a command added later is held to them too.
std::vector<std::string> commandList();

}  // namespace orbelune::cli
