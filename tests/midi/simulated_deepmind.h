// SPDX-License-Identifier: MIT
// A DeepMind for the tests: a JACK MIDI client that answers the synth's
// requests from a bank, and keeps what it is sent. It can be told to lose a
// program, answer late, answer as another device, or vanish.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "model/dump_layout.h"

class RtMidiIn;
class RtMidiOut;

namespace orbelune::testing {

class SimulatedDeepMind {
public:
    struct Behaviour {
        std::uint8_t device = 0;
        // The device ID its answers carry; its own when unset.
        std::optional<std::uint8_t> answersAs;
        // A program (0..127) of a bank request that never comes.
        std::optional<std::uint8_t> drops;
        std::chrono::milliseconds answersAfter{0};
        // Gone after this many answers.
        std::optional<std::size_t> vanishesAfter;
    };

    // The usual synth, changed as the test says: behaving([](auto& b) { b.drops = 5; }).
    template <typename Change>
    static Behaviour behaving(Change change) {
        Behaviour behaviour;
        change(behaviour);
        return behaviour;
    }

    struct Heard {
        model::Bytes message;
        std::chrono::steady_clock::time_point at;
    };

    // The ports are "deepmind-sim-in:in" and "deepmind-sim-out:out".
    SimulatedDeepMind(model::Bytes bank, model::Bytes editBuffer, Behaviour behaviour);
    ~SimulatedDeepMind();

    // Sends the dump's programs, as the synth's own menu does.
    void sendFromMenu(const model::Bytes& dump);

    // Waits until count program dumps were heard, or the time runs out.
    std::vector<Heard> dumpsHeard(std::size_t count, std::chrono::milliseconds within);
    // The same for every message, requests and edit buffers included.
    std::vector<Heard> messagesHeard(std::size_t count, std::chrono::milliseconds within);

private:
    void answer(const model::Bytes& request);
    void reply(model::Bytes message);
    void work();

    model::Bytes bank_;
    model::Bytes editBuffer_;
    Behaviour behaviour_;
    std::size_t answers_ = 0;
    bool gone_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<model::Bytes> requests_;
    std::vector<Heard> heard_;
    std::vector<Heard> everything_;
    bool stopping_ = false;
    std::thread worker_;
    // Last, so that they go first: closing the JACK clients stops the thread
    // that hands their messages to the members above.
    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiOut> out_;
};

}  // namespace orbelune::testing
