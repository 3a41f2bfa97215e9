// SPDX-License-Identifier: MIT
// A DeepMind for the tests: a JACK MIDI client that answers the synth's
// requests from its eight banks, stores the programs it is sent, and applies
// each parameter change (NRPN) on its channel to its edit buffer, which an
// edit-buffer dump replaces, as the synth does. It can be told to lose a program, not store one, answer late,
// answer as another device, leave names dumps unanswered, or vanish; and, as
// a MIDI box between it and Orbelune would, echo what it hears, garble an
// answer, or fall silent.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "midi/nrpn.h"
#include "model/dump_layout.h"

namespace orbelune::midi {
class JackLink;
}

namespace orbelune::testing {

class SimulatedDeepMind {
public:
    struct Behaviour {
        std::uint8_t device = 0;
        // The device ID its answers carry; its own when unset.
        std::optional<std::uint8_t> answersAs;
        // A program (0..127) missing from every bank answer; asked for
        // alone, it comes.
        std::optional<std::uint8_t> drops;
        // A program (0..127) that never comes, whatever the request.
        std::optional<std::uint8_t> dropsForGood;
        // A program (0..127) the synth does not store when it is sent one.
        std::optional<std::uint8_t> forgets;
        // Whether it answers a request for a bank's names.
        bool answersNames = true;
        std::chrono::milliseconds answersAfter{0};
        // Gone after this many answers.
        std::optional<std::size_t> vanishesAfter;
        // MIDI thru: every message it hears goes out again, before anything
        // it answers to it.
        bool echoes = false;
        // A program (0..127) whose first answer comes with a data byte
        // changed on the way, and every later one whole.
        std::optional<std::uint8_t> garblesOnce;
        // A program (0..127) after whose answer nothing more comes.
        std::optional<std::uint8_t> fallsSilentAfter;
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

    // The ports are "deepmind-sim-in:in" and "deepmind-sim-out:out". Every
    // one of the eight banks starts as the bank given (repeated to 128
    // programs when it holds fewer), each program with its own bank letter.
    SimulatedDeepMind(model::Bytes bank, model::Bytes editBuffer, Behaviour behaviour);
    ~SimulatedDeepMind();

    // Sends the dump's programs, as the synth's own menu does.
    void sendFromMenu(const model::Bytes& dump);
    // Knobs turned on its panel, sent as NRPN (its MIDI control setting is
    // NRPN), or one sent as a plain control change (the setting is CC).
    void turnKnobs(const std::vector<midi::ParameterSet>& changes);
    void sendPlainControlChange(std::uint8_t controller, std::uint8_t value);
    // Until a client listens to the synth's output: a capture has started.
    bool waitUntilListenedTo();
    // Stores each program of the dump at its own bank and number, as if sent.
    void store(const model::Bytes& dump);
    // The program stored at a bank (0..7) and number (0..127), with the
    // device ID the synth answers with.
    model::Bytes stored(std::uint8_t bank, std::uint8_t number);

    // The sound it plays now: the edit buffer, with the changes applied.
    model::Bytes editBuffer();

    // Waits until count program dumps were heard, or the time runs out.
    std::vector<Heard> dumpsHeard(std::size_t count, std::chrono::milliseconds within);
    // The same for every message, requests and edit buffers included.
    std::vector<Heard> messagesHeard(std::size_t count, std::chrono::milliseconds within);

private:
    void answer(const model::Bytes& request);
    // Called with the mutex held.
    void storeProgram(const model::Bytes& record);
    model::Bytes program(std::uint8_t bank, std::uint8_t number);
    // A program as an answer carries it: garbled or not, and the last
    // before silence.
    void replyProgram(std::uint8_t bank, std::uint8_t number);
    void reply(model::Bytes message);
    void heard(model::Bytes message);
    void listen();
    void work();

    // 8 x 128 program records, bank by bank.
    std::vector<model::Bytes> memory_;
    model::Bytes editBuffer_;
    Behaviour behaviour_;
    midi::NrpnReader nrpn_;
    midi::NrpnWriter panel_;
    std::size_t answers_ = 0;
    bool gone_ = false;
    // The worker's alone, as answer() is.
    bool silent_ = false;
    bool garbled_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<model::Bytes> requests_;
    std::vector<Heard> heard_;
    std::vector<Heard> everything_;
    bool stopping_ = false;
    std::atomic<bool> listening_{true};
    // The synth's two ports, opened before the threads that use them start.
    std::unique_ptr<midi::JackLink> in_;
    std::unique_ptr<midi::JackLink> out_;
    std::thread listener_;
    std::thread worker_;
};

}  // namespace orbelune::testing
