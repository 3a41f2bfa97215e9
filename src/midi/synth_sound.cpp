// SPDX-License-Identifier: MIT
#include "midi/synth_sound.h"

#include <algorithm>
#include <utility>

#include "midi/transfer.h"
#include "model/bank_document.h"
#include "model/parameters.h"

namespace orbelune::midi {

SynthSound::SynthSound(std::chrono::milliseconds pause) : pause_(pause), pacing_(pause) {}

void SynthSound::setChangePause(std::chrono::milliseconds pause) {
    const std::lock_guard lock(mutex_);
    pause_ = pause;
    if (!pacing_.nextDue()) pacing_ = ChangePacing(pause);
}

std::chrono::milliseconds SynthSound::changePause() const {
    const std::lock_guard lock(mutex_);
    return pause_;
}

void SynthSound::play(const model::Program& program, std::uint8_t device, std::optional<SoundPlace> from) {
    const std::lock_guard lock(mutex_);
    target_ = Target{program, device, from};
    wholeAsked_ = true;
    // The whole program replaces every change still waiting.
    pacing_ = ChangePacing(pause_);
}

void SynthSound::follow(const model::Program& program, std::uint8_t device, std::optional<SoundPlace> from,
                        Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    followLocked(program, device, from, now);
}

void SynthSound::followLocked(const model::Program& program, std::uint8_t device, std::optional<SoundPlace> from,
                              Clock::time_point now) {
    target_ = Target{program, device, from};
    // A whole program waiting goes as the target is when it goes.
    if (wholeAsked_) return;
    const model::Bytes& data = program.data();
    if (!held_ || held_->device != device || held_->name != program.name() || held_->data.size() != data.size()) {
        wholeAsked_ = true;
        return;
    }
    for (std::size_t number = 0; number < data.size(); ++number) {
        if (held_->data[number] == data[number] || !isEditableOverNrpn(number)) continue;
        pacing_.set({number, data[number]}, now);
        held_->data[number] = data[number];
    }
}

bool SynthSound::edited(const model::BankDocument& document, std::size_t first, std::size_t last,
                        std::uint8_t device, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (applyingKnob_ || !target_ || !target_->place || target_->place->document != &document) return false;
    const std::size_t slot = target_->place->slot;
    if (slot < first || slot > last) return false;
    const model::Slot& program = document.slot(slot);
    // A move, a paste or a rename put another program in its slot.
    if (!program || program->name() != target_->program.name()) {
        target_->place.reset();
        return false;
    }
    followLocked(*program, device, target_->place, now);
    return wholeAsked_ || pacing_.nextDue().has_value();
}

bool SynthSound::playsFrom(const SoundPlace& place) const {
    const std::lock_guard lock(mutex_);
    return target_ && target_->place == place;
}

void SynthSound::followPanel(const model::BankDocument& document, bool on) {
    const std::lock_guard lock(mutex_);
    std::erase(followingPanel_, &document);
    if (on) followingPanel_.push_back(&document);
}

bool SynthSound::followsPanel(const model::BankDocument* document) const {
    return std::find(followingPanel_.begin(), followingPanel_.end(), document) != followingPanel_.end();
}

void SynthSound::forget(const model::BankDocument& document) {
    const std::lock_guard lock(mutex_);
    std::erase(followingPanel_, &document);
    if (target_ && target_->place && target_->place->document == &document) target_->place.reset();
}

KnobHeard SynthSound::hear(std::span<const std::uint8_t> message, Clock::time_point now) {
    std::unique_lock lock(mutex_);
    // The synth's knobs come on the channel its sound was sent on.
    const std::uint8_t device = target_ ? target_->device : 0;
    if (!reader_ || readerDevice_ != device) {
        reader_.emplace(device);
        readerDevice_ = device;
    }
    const std::optional<ParameterSet> change = reader_->read(message);
    KnobHeard heard;
    if (reader_->heardPlainControlChanges() && !std::exchange(toldPlainControlChanges_, true)) {
        heard.outcome = KnobHeard::Outcome::PlainControlChanges;
        return heard;
    }
    const std::vector<model::Parameter>& table = model::parameterTable();
    if (!change || change->number >= table.size() || !isEditableOverNrpn(change->number)) return heard;
    heard.parameter = change->number;
    heard.value = change->value;
    if (target_) heard.place = target_->place;
    const bool continues = lastKnob_ == change->number && now - lastKnobAt_ < model::kGesturePause;
    lastKnob_ = change->number;
    lastKnobAt_ = now;
    if (!continues) toldOutOfRangeThisTurn_ = false;
    // The synth holds what it says it does, in range or not: the next edit
    // here sends the program's own value back.
    if (held_ && change->number < held_->data.size()) held_->data[change->number] = change->value;
    if (!table[change->number].inRange(change->value)) {
        if (!std::exchange(toldOutOfRangeThisTurn_, true)) heard.outcome = KnobHeard::Outcome::OutOfRange;
        return heard;
    }
    if (target_) (void)target_->program.setParameter(change->number, change->value);
    if (!heard.place || !followsPanel(heard.place->document)) {
        heard.outcome = KnobHeard::Outcome::NoBankPlays;
        return heard;
    }
    // The bank tells its listeners at once; their asking comes back here.
    applyingKnob_ = true;
    lock.unlock();
    (void)heard.place->document->setParameter(heard.place->slot, change->number, change->value, continues);
    lock.lock();
    applyingKnob_ = false;
    heard.outcome = KnobHeard::Outcome::Applied;
    return heard;
}

void SynthSound::forgetHeld() {
    const std::lock_guard lock(mutex_);
    forgetHeldLocked();
}

void SynthSound::forgetHeldLocked() {
    // Changes made against an edit buffer no longer known would land on
    // whatever it holds now.
    if (target_ && pacing_.nextDue()) wholeAsked_ = true;
    held_.reset();
    pacing_ = ChangePacing(pause_);
    writer_.reset();
}

void SynthSound::sendFailed() {
    const std::lock_guard lock(mutex_);
    forgetHeldLocked();
    wholeAsked_ = false;
}

bool SynthSound::waiting() const {
    const std::lock_guard lock(mutex_);
    return wholeAsked_ || pacing_.nextDue().has_value();
}

bool SynthSound::wholeWaiting() const {
    const std::lock_guard lock(mutex_);
    return wholeAsked_;
}

std::optional<SynthSound::Clock::time_point> SynthSound::nextDue() const {
    const std::lock_guard lock(mutex_);
    return pacing_.nextDue();
}

SoundSent SynthSound::sendDue(Link& link, Clock::time_point now, const std::optional<TestNote>& note,
                              const std::atomic<bool>* cancel) {
    std::unique_lock lock(mutex_);
    SoundSent sent;
    if (!target_) return sent;
    sent.device = target_->device;
    // What is taken counts as held from now: the window goes on meanwhile.
    if (wholeAsked_) {
        wholeAsked_ = false;
        // The one gate of what goes to the edit buffer, whichever window asked.
        if (std::optional<MidiFailure> refusal = refusalToPlay(target_->program)) {
            sent.failure = std::move(refusal);
            // Nothing was sent: what the synth holds is what it held, and
            // no change is to go against this program.
            pacing_ = ChangePacing(pause_);
            return sent;
        }
        pacing_ = ChangePacing(pause_);
        held_ = Held{target_->program.data(), target_->program.name(), target_->device};
        // The synth's selected parameter is unknown after a whole program.
        writer_.emplace(target_->device);
        sent.whole = target_->program;
        lock.unlock();
        if (!audition(link, *sent.whole, sent.device, note, cancel)) {
            sent.failure = reason::ProgramNotTaken{};
            sendFailed();
        }
        return sent;
    }
    const std::vector<ParameterSet> due = pacing_.due(now);
    if (due.empty() || !held_) return sent;
    if (!writer_) writer_.emplace(held_->device);
    std::vector<model::Bytes> messages;
    for (const ParameterSet& change : due) {
        for (model::Bytes& message : writer_->messagesOf(change)) messages.push_back(std::move(message));
    }
    lock.unlock();
    for (const model::Bytes& message : messages) {
        if (!link.send(message)) {
            sent.failure = reason::ChangeNotTaken{};
            sendFailed();
            break;
        }
    }
    return sent;
}

}  // namespace orbelune::midi
