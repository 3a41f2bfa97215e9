// SPDX-License-Identifier: MIT
// A link over JACK MIDI of Orbelune's own, on libjack loaded at first use,
// carried by the process's client of its name (jack_client.h).
//
// RtMidi's JACK output frees the buffer its process callback reads before it
// closes the client, without deactivating it first: a use-after-free each
// time a link is destroyed, rare but real. Here the client is deactivated,
// which JACK guarantees returns only once the callback will not run again,
// before anything the callback reads is freed; and every wait (a connection
// taking effect, the last message leaving) counts the server's cycles, which
// the callback signals, instead of trusting a clock.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "midi/link.h"
#include "midi/midi_failure.h"

namespace orbelune::midi {

struct JackEnds {
    // The client's name as other JACK clients see it: the client this
    // process holds under that name, if it holds one.
    std::string client;
    // Our ports' short names; an empty one is not opened.
    std::string input;
    std::string output;
    // Full names of the ports to connect ours with ("synth:out" feeds our
    // input, our output feeds "synth:in"); unset leaves ours for others to
    // connect, as a device does.
    std::optional<std::string> connectInputFrom;
    std::optional<std::string> connectOutputTo;
    // How the device is named to the user, for progress lines.
    std::string deviceName;
};

class JackLink : public Link {
public:
    // Throws MidiError when no server runs, it does not answer, or a port
    // cannot be opened or connected. Returns once the connections carry
    // messages.
    explicit JackLink(const JackEnds& ends);
    ~JackLink() override;

    bool send(std::span<const std::uint8_t> message) override;
    // Counted by the process callback as it writes each message out on a
    // connection.
    std::size_t messagesOut() const override;
    bool waitUntilSent() override;
    std::optional<model::Bytes> receive(std::chrono::milliseconds timeout) override;
    bool stillThere() override;
    std::string deviceName() const override;

    // Until another client connects to our output and the connection
    // carries messages, a cycle of the server at a time: for a device that
    // sends when it is listened to. False when none came in the time given.
    bool waitForListener(std::chrono::milliseconds atMost);

    // Waits for what was sent to leave, then takes the link's ports away
    // and lets go of the client, which the process keeps for the next link
    // or listing (jack_client.h). Safe to call more than once.
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace orbelune::midi
