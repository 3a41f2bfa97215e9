// SPDX-License-Identifier: MIT
// The sound the synth plays, owned once for every window: which program it
// is and which open bank holds it, and what the synth's edit buffer holds as
// far as Orbelune sent it or heard it change. A knob turned on the synth goes
// to that bank alone; an edit there goes to the synth as NRPN, paced; and
// what the synth holds is forgotten whenever it can no longer be known (a
// send the port refused, a port lost or opened anew), so that the program
// then goes whole. The session reads the port and sends beside the window;
// the rules are here, and either thread may ask.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "midi/audition.h"
#include "midi/change_pacing.h"
#include "midi/link.h"
#include "midi/midi_failure.h"
#include "midi/nrpn.h"
#include "model/program.h"

namespace orbelune::model {
class BankDocument;
}

namespace orbelune::midi {

// A slot of an open bank: where the program the synth plays is kept.
struct SoundPlace {
    model::BankDocument* document = nullptr;
    std::size_t slot = 0;

    bool operator==(const SoundPlace&) const = default;
};

// What a message from the synth came to.
struct KnobHeard {
    enum class Outcome {
        // Another channel or kind of message, part of a change, a parameter
        // NRPN may not set, or a value out of range already told this turn.
        Nothing,
        // Set in the program the synth plays, in the bank that holds it.
        Applied,
        // The synth's sound changed, but no bank that follows its panel
        // played it.
        NoBankPlays,
        // Outside the parameter's range: not applied anywhere. Told once a
        // turn of the knob.
        OutOfRange,
        // The panel sends plain control changes, which are not followed.
        // Told once.
        PlainControlChanges,
    };
    Outcome outcome = Outcome::Nothing;
    // Where the synth's sound is kept, if a bank holds it.
    std::optional<SoundPlace> place;
    std::size_t parameter = 0;
    std::uint8_t value = 0;
};

// What one send took to the synth.
struct SoundSent {
    // The program that went whole, to the edit buffer, if one did.
    std::optional<model::Program> whole;
    std::uint8_t device = 0;
    // The port did not take it: what the synth holds is unknown since.
    std::optional<MidiFailure> failure;
};

class SynthSound {
public:
    using Clock = ChangePacing::Clock;

    explicit SynthSound(std::chrono::milliseconds pause = ChangePacing::kDefaultPause);

    // The pause between two changes of one parameter sent as they are made.
    void setChangePause(std::chrono::milliseconds pause);
    std::chrono::milliseconds changePause() const;

    // The program to the synth's edit buffer whole, on the device (the
    // channel minus one), from a slot of an open bank or from none (a row of
    // the library). It is the one the synth plays from then on.
    void play(const model::Program& program, std::uint8_t device, std::optional<SoundPlace> from = std::nullopt);
    // The program the synth is to play, as it is now: each parameter NRPN
    // may set that differs from what the synth holds goes as NRPN, at most
    // once a pause and always its last value. A program with another name,
    // on another device, or with the synth's edit buffer unknown, goes whole.
    void follow(const model::Program& program, std::uint8_t device, std::optional<SoundPlace> from = std::nullopt,
                Clock::time_point now = Clock::now());
    // The bank's slots first to last changed (an edit, an undo, a redo): the
    // program the synth plays is followed there, or, when another program
    // took its slot, no longer played from it. Not for what the synth sent
    // itself. True when something waits to be sent.
    bool edited(const model::BankDocument& document, std::size_t first, std::size_t last, std::uint8_t device,
                Clock::time_point now = Clock::now());
    // Whether the synth plays the program of that slot.
    bool playsFrom(const SoundPlace& place) const;
    // The bank takes the knobs turned on the synth only while its editor
    // follows the synth's panel.
    void followPanel(const model::BankDocument& document, bool on);
    // The bank is closing: nothing plays from it or follows through it.
    void forget(const model::BankDocument& document);

    // A message the synth sent, heard at `now`, on the thread of the banks:
    // a knob's change is set in the bank that played the synth's sound, one
    // step a turn, and nothing goes back to the synth.
    KnobHeard hear(std::span<const std::uint8_t> message, Clock::time_point now = Clock::now());

    // The port was lost or opened anew: what the synth holds is no longer
    // known, and what waited to be sent goes as the whole program.
    void forgetHeld();
    // A send failed: what the synth holds is unknown, and what waited is
    // dropped; the next edit sends the whole program.
    void sendFailed();

    // Something waits to be sent: a program whole, or changes.
    bool waiting() const;
    // What waits is a program whole (a test note held may give way to it).
    bool wholeWaiting() const;
    // When what waits may go: now, or after a parameter's pause.
    std::optional<Clock::time_point> nextDue() const;

    // Sends what is due at `now`: the whole program, then the test note,
    // where one was asked for or the synth's edit buffer is unknown, else the
    // changes due. A refused send leaves the edit buffer unknown.
    SoundSent sendDue(Link& link, Clock::time_point now = Clock::now(),
                      const std::optional<TestNote>& note = std::nullopt, const std::atomic<bool>* cancel = nullptr);

private:
    struct Target {
        model::Program program;
        std::uint8_t device = 0;
        std::optional<SoundPlace> place;
    };
    struct Held {
        model::Bytes data;
        std::string name;
        std::uint8_t device = 0;
    };
    void followLocked(const model::Program& program, std::uint8_t device, std::optional<SoundPlace> from,
                      Clock::time_point now);
    void forgetHeldLocked();
    bool followsPanel(const model::BankDocument* document) const;

    mutable std::mutex mutex_;
    std::chrono::milliseconds pause_;
    // What the synth is to play, and where it is kept.
    std::optional<Target> target_;
    // What its edit buffer holds, the changes waiting included; unknown
    // before the first program and after a send or a port failed.
    std::optional<Held> held_;
    bool wholeAsked_ = false;
    ChangePacing pacing_;
    // The parameter the synth has selected is known only since the last
    // whole program.
    std::optional<NrpnWriter> writer_;
    std::vector<const model::BankDocument*> followingPanel_;

    // The synth's knobs, read on the device of the program it plays.
    std::optional<NrpnReader> reader_;
    std::uint8_t readerDevice_ = 0;
    bool toldPlainControlChanges_ = false;
    std::optional<std::size_t> lastKnob_;
    Clock::time_point lastKnobAt_{};
    bool toldOutOfRangeThisTurn_ = false;
    // A knob's change being set in its bank, whose notice is not an edit
    // to send.
    bool applyingKnob_ = false;
};

}  // namespace orbelune::midi
