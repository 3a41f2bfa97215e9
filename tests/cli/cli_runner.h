// SPDX-License-Identifier: MIT
// Runs orbelune-cli in process and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace orbelune::testing {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// input: what the command finds on its standard input.
inline CliResult runCli(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), "orbelune-cli");
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace orbelune::testing
