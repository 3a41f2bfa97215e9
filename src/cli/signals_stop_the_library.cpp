// SPDX-License-Identifier: MIT
#include "cli/signals_stop_the_library.h"

#include <cstdio>
#include <iostream>

#include "library/library.h"
#include "library/sqlite.h"

namespace orbelune::cli {
namespace {

constexpr int kCaught[SignalsStopTheLibrary::kSignals] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> signalled{false};
volatile std::sig_atomic_t caught = 0;
std::atomic<library::Library*> watched{nullptr};

// Only what a handler may do: flags, and SQLite's interrupt, which is made
// for a Ctrl+C and only sets a flag of the connection. A wait for another
// process's lock, which no interrupt reaches, ends too.
extern "C" void stopTheLibrary(int signal) {
    caught = signal;
    signalled = true;
    library::Connection::stopEveryWait();
    if (library::Library* library = watched.load()) library->interrupt();
}

}  // namespace

SignalsStopTheLibrary::SignalsStopTheLibrary() {
    signalled = false;
    caught = 0;
    struct sigaction action {};
    action.sa_handler = stopTheLibrary;
    sigemptyset(&action.sa_mask);
    for (int k = 0; k < kSignals; ++k) sigaction(kCaught[k], &action, &before_[k]);
}

SignalsStopTheLibrary::~SignalsStopTheLibrary() {
    watched = nullptr;
    for (int k = 0; k < kSignals; ++k) sigaction(kCaught[k], &before_[k], nullptr);
    if (!signalled) return;
    // What the command said reaches its reader before the process ends.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::raise(caught);
}

SignalsStopTheLibrary::Watching::Watching(library::Library& library) { watched = &library; }

SignalsStopTheLibrary::Watching::~Watching() { watched = nullptr; }

const std::atomic<bool>& SignalsStopTheLibrary::stopped() const { return signalled; }

}  // namespace orbelune::cli
