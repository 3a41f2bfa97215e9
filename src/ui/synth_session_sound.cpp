// SPDX-License-Identifier: MIT
// The session's side of the sound the synth plays: what the synth sends is
// given to it on the windows' thread, and what it has waiting is sent beside
// them, one send at a time.
#include <QTimer>
#include <chrono>
#include <memory>

#include "ui/background_job.h"
#include "ui/synth_session.h"

namespace orbelune::ui {

void SynthSession::hearSynth(const model::Bytes& message) {
    const midi::KnobHeard heard = sound_.hear(message);
    if (heard.outcome != midi::KnobHeard::Outcome::Nothing) emit knobHeard(heard);
}

bool SynthSession::soundBusy() const { return soundSender_->running() || sound_.waiting(); }

void SynthSession::sendSound(const QObject* asker) {
    if (asker) soundAsker_ = asker;
    if (soundSender_->running()) {
        // A test note still held gives way to the next program; what waits
        // goes when the send under way has ended.
        if (sound_.wholeWaiting()) soundSender_->cancel();
        return;
    }
    using Clock = midi::SynthSound::Clock;
    const Clock::time_point now = Clock::now();
    if (!sound_.wholeWaiting()) {
        const std::optional<Clock::time_point> next = sound_.nextDue();
        if (!next) return;
        if (*next > now) {
            soundDue_->start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*next - now).count()));
            return;
        }
    }
    auto sent = std::make_shared<midi::SoundSent>();
    const std::optional<midi::TestNote> note = testNote();
    const bool started = soundSender_->start(
        [this, sent, note](const BackgroundJob::Progress&, const std::atomic<bool>& cancel) {
            use(midi::Directions::OutputOnly, [&](midi::Link& link) {
                *sent = sound_.sendDue(link, Clock::now(), note, &cancel);
                if (sent->failure) throw midi::MidiError(*sent->failure);
            });
        });
    if (!started) return;
    connect(soundSender_, &BackgroundJob::finished, this, [this, sent, asker = soundAsker_](const JobEnd& end) {
        // The port could not be opened, or did not take what went: nothing
        // is tried again until the windows ask.
        if (end.failure) sound_.sendFailed();
        emit soundSent(asker, {sent->whole, sent->device, end.failure});
        if (!end.failure) sendSound(nullptr);
    }, Qt::SingleShotConnection);
}

}  // namespace orbelune::ui
