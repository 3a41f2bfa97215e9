// SPDX-License-Identifier: MIT
// libjack, loaded when JACK is first used, as RtMidi is: linked in, it would
// cost every command that never touches MIDI its start time.
#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>
#include <signal.h>

namespace orbelune::midi {

struct JackLibrary {
    decltype(&jack_client_open) clientOpen;
    decltype(&jack_client_close) clientClose;
    decltype(&jack_set_process_callback) setProcessCallback;
    decltype(&jack_on_shutdown) onShutdown;
    decltype(&jack_set_error_function) setErrorFunction;
    decltype(&jack_set_info_function) setInfoFunction;
    decltype(&jack_port_register) portRegister;
    decltype(&jack_port_unregister) portUnregister;
    decltype(&jack_port_get_buffer) portGetBuffer;
    decltype(&jack_port_name) portName;
    decltype(&jack_port_by_name) portByName;
    decltype(&jack_port_connected) portConnected;
    decltype(&jack_port_is_mine) portIsMine;
    decltype(&jack_get_ports) getPorts;
    decltype(&jack_free) free;
    decltype(&jack_activate) activate;
    decltype(&jack_deactivate) deactivate;
    decltype(&jack_connect) connect;
    decltype(&jack_midi_get_event_count) eventCount;
    decltype(&jack_midi_event_get) eventGet;
    decltype(&jack_midi_clear_buffer) clearBuffer;
    decltype(&jack_midi_event_reserve) eventReserve;
};

// Throws MidiError when libjack is not installed, or lacks a function.
const JackLibrary& jack();

// libjack writes to the server's sockets with write(): one the server has
// closed (a client it refused or dropped) raises SIGPIPE in the writing
// thread, which ends the process. While this lives, the thread holds the
// signal back, and so do the threads libjack starts from it (they take its
// mask); a SIGPIPE that came meanwhile is taken away, not delivered.
class BrokenPipeHeld {
public:
    BrokenPipeHeld();
    ~BrokenPipeHeld();
    BrokenPipeHeld(const BrokenPipeHeld&) = delete;
    BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace orbelune::midi
