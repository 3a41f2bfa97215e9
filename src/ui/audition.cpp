// SPDX-License-Identifier: MIT
#include "ui/audition.h"

#include <utility>

#include "ui/name_text.h"
#include "ui/synth_session.h"

namespace orbelune::ui {

// Passes a window's requests to the sound held by the session, then has the session send it,
// naming this object as the asker. The session's soundSent signal comes back to sent, which turns
// the result into a status text. The sound has to be updated before sendSound is called.
Audition::Audition(std::shared_ptr<SynthSession> session, QObject* parent)
    : QObject(parent), session_(std::move(session)) {
    connect(session_.get(), &SynthSession::soundSent, this, &Audition::sent);
}

bool Audition::busy() const { return session_->soundBusy(); }

void Audition::play(const model::Program& program, std::uint8_t device, std::optional<midi::SoundPlace> from) {
    session_->sound().play(program, device, from);
    session_->sendSound(this);
}

void Audition::follow(const model::Program& program, std::uint8_t device, std::optional<midi::SoundPlace> from) {
    session_->sound().follow(program, device, from);
    session_->sendSound(this);
}

void Audition::edited(const model::BankDocument& document, std::size_t first, std::size_t last, std::uint8_t device) {
    // Nothing is sent when the sound reports no need for it.
    if (session_->sound().edited(document, first, last, device)) session_->sendSound(this);
}

void Audition::sent(const QObject* asker, const SoundSendEnd& end) {
    // The session can be shared, so the ends of sends others asked for arrive here too.
    if (asker != this) return;
    if (end.failure) return emit told(QString::fromStdString(messageFor(*end.failure).text));
    if (!end.whole) return;
    // The device byte is the channel minus one, so 0 is shown as channel 1.
    emit told(tr("\u201C%1\u201D sent to the synth's edit buffer on channel %2")
                  .arg(shownName(end.whole->name()).trimmed())
                  .arg(model::channelOfDeviceByte(end.device)));
}

}  // namespace orbelune::ui
