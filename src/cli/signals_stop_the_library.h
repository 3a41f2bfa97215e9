// SPDX-License-Identifier: MIT
// Ctrl+C (or SIGTERM, SIGHUP) during a command that writes the library stops
// its work rather than ending the process in the middle of it: the change is
// rolled back, the library is left at rest in rollback-journal mode, and the
// process then ends as the signal would have ended it.
#pragma once

#include <atomic>
#include <csignal>

namespace orbelune::library {
class Library;
}

namespace orbelune::cli {

class SignalsStopTheLibrary {
public:
    // Catches the signals from now on, for one command at a time.
    SignalsStopTheLibrary();
    // Puts the signals' handlers back, then ends the process by the signal
    // caught, if one was: the library must be closed by then.
    ~SignalsStopTheLibrary();
    SignalsStopTheLibrary(const SignalsStopTheLibrary&) = delete;
    SignalsStopTheLibrary& operator=(const SignalsStopTheLibrary&) = delete;

    // The library whose running statement a signal cuts short, while the
    // object given lives: it must go before the library closes.
    class Watching {
    public:
        explicit Watching(library::Library& library);
        ~Watching();
        Watching(const Watching&) = delete;
        Watching& operator=(const Watching&) = delete;
    };
    // Set once a signal came: work between statements (an add reading its
    // files) looks at it and stops.
    const std::atomic<bool>& stopped() const;

    // SIGINT, SIGTERM and SIGHUP.
    static constexpr int kSignals = 3;

private:
    struct sigaction before_[kSignals] = {};
};

}  // namespace orbelune::cli
