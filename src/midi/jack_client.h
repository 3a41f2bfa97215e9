// SPDX-License-Identifier: MIT
// A process's one client of the JACK server under a name: listing the ports,
// finding whether a server runs and a link's transfer all go through it, so
// that the server never holds two clients of Orbelune's at once. It stays
// open until the process ends: a client closed and opened again under the
// same name a moment later is often refused by jackd, whose tidying up after
// the refusal can hold every client's cycles for 5 s.
//
// libjack's jack_client_open waits for the server's answer for as long as the
// server is silent (a server stopped, or starved of the processor), so it is
// called on a thread of its own, which the opening gives up on when no answer
// comes in time: a client it opens late is closed there, and no other opening
// starts before that one has ended.
#pragma once

#include <jack/types.h>

#include <memory>
#include <string>

#include "midi/devices.h"

namespace orbelune::midi {

class JackClient {
public:
    // The client of that name this process holds on the server asked for
    // (JACK_DEFAULT_SERVER), else one opened for it, which stays open until
    // the process ends or the server goes. A refusal is asked again a few
    // times: a client of the same name closed a moment before, by another
    // process, can still be taking its socket away. Throws MidiError when no
    // server runs, the server does not answer within ten seconds, or it
    // refuses the client.
    static std::shared_ptr<JackClient> open(const std::string& name);
    ~JackClient();
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    jack_client_t* handle() const { return handle_; }
    // The MIDI ports of every other client: their outputs are where a synth's
    // answers come from, their inputs where requests go.
    PortNames ports() const;
    // Once the server is gone, the client is of no more use.
    bool serverGone() const;

    // A link carries its ports and its process callback on the client, one
    // link at a time (a second is a mistake of the code, and throws
    // std::logic_error); `gone` is called when the server goes, until the
    // link lets go.
    void carryLink(void (*gone)(void*), void* link);
    void dropLink();

private:
    struct Watch;
    JackClient(jack_client_t* handle);

    jack_client_t* handle_;
    // Outlives the client, as JACK may still tell it that the server went
    // while a closing given up on goes on.
    std::shared_ptr<Watch> watch_;
};

}  // namespace orbelune::midi
