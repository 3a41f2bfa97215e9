// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "cli/cli.h"
#include "cli/report.h"
#include "sysex/private_temp_folder.h"

namespace {

// A listing that never reached its reader (a full disk, a closed pipe) is a
// failure the script must see, not a success with nothing in it.
bool standardOutputReachedItsFile() {
    std::cout.flush();
    const bool written = static_cast<bool>(std::cout) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    return std::fclose(stdout) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing here writes through stdio, so the C++ streams need not wait on it.
    std::ios_base::sync_with_stdio(false);
    orbelune::sysex::removeOnSignals();
    int status = orbelune::cli::kExitRefused;
    // The last boundary: whatever escaped a command is a failure with its
    // reason, never an abort.
    try {
        status = orbelune::cli::run(argc, argv, std::cin, std::cout, std::cerr);
    } catch (const std::exception& error) {
        orbelune::cli::note(std::cerr) << error.what() << "\n";
    }
    if (!standardOutputReachedItsFile()) {
        orbelune::cli::note(std::cerr) << "cannot write standard output: " << std::strerror(errno) << "\n";
        return status == 0 ? orbelune::cli::kExitRefused : status;
    }
    return status;
}
