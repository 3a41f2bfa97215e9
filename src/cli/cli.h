// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <istream>
#include <ostream>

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

}  // namespace orbelune::cli
