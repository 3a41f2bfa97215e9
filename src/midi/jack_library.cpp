// SPDX-License-Identifier: MIT
#include "midi/jack_library.h"

#include <dlfcn.h>
#include <pthread.h>

#include <ctime>

#include "midi/midi_failure.h"

namespace orbelune::midi {
namespace {

// Loads libjack at run time into one table of function pointers, and keeps SIGPIPE from ending the
// process while libjack is at work. The first call of jack() opens the library and looks up each
// name in turn, so a failure throws before a caller sees a half-filled table. BrokenPipeHeld
// blocks the signal when made and, when it goes, takes away a pending one before the old mask
// returns.
template <typename Function>
void resolve(void* handle, const char* name, Function& function) {
    // The cast takes its type from the field passed in, so the compiler cannot tell when a name is
    // paired with the wrong field.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) throw MidiError(reason::MidiLibraryLacks{.library = "JACK", .function = name});
}

}  // namespace

const JackLibrary& jack() {
    // Filled once, even when several threads call first together; if the lambda throws, the next
    // call tries again.
    static const JackLibrary library = [] {
        // The handle is never closed, so the pointers stay valid until the process ends.
        void* handle = dlopen("libjack.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            throw MidiError(
                reason::MidiLibraryMissing{.library = "JACK", .package = "libjack-jackd2-0", .loaderWords = dlerror()});
        }
        JackLibrary l{};
        resolve(handle, "jack_client_open", l.clientOpen);
        resolve(handle, "jack_client_close", l.clientClose);
        resolve(handle, "jack_set_process_callback", l.setProcessCallback);
        resolve(handle, "jack_on_shutdown", l.onShutdown);
        resolve(handle, "jack_set_error_function", l.setErrorFunction);
        resolve(handle, "jack_set_info_function", l.setInfoFunction);
        resolve(handle, "jack_port_register", l.portRegister);
        resolve(handle, "jack_port_unregister", l.portUnregister);
        resolve(handle, "jack_port_get_buffer", l.portGetBuffer);
        resolve(handle, "jack_port_name", l.portName);
        resolve(handle, "jack_port_by_name", l.portByName);
        resolve(handle, "jack_port_connected", l.portConnected);
        resolve(handle, "jack_port_is_mine", l.portIsMine);
        resolve(handle, "jack_get_ports", l.getPorts);
        resolve(handle, "jack_free", l.free);
        resolve(handle, "jack_activate", l.activate);
        resolve(handle, "jack_deactivate", l.deactivate);
        resolve(handle, "jack_connect", l.connect);
        resolve(handle, "jack_midi_get_event_count", l.eventCount);
        resolve(handle, "jack_midi_event_get", l.eventGet);
        resolve(handle, "jack_midi_clear_buffer", l.clearBuffer);
        resolve(handle, "jack_midi_event_reserve", l.eventReserve);
        // JACK explains a missing server, and much else, on standard error in
        // its own words; ours follow.
        l.setErrorFunction([](const char*) {});
        l.setInfoFunction([](const char*) {});
        return l;
    }();
    return library;
}

BrokenPipeHeld::BrokenPipeHeld() {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before_);
}

BrokenPipeHeld::~BrokenPipeHeld() {
    // Blocked already before this one, as when JackLink's constructor fails and calls shut(): the
    // outer holder deals with the signal.
    if (sigismember(&before_, SIGPIPE)) return;
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) {
        const timespec now{};
        // Taken while still blocked, as restoring the mask first would deliver it; the zero
        // timeout returns at once.
        sigtimedwait(&brokenPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace orbelune::midi
