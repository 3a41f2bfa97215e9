// SPDX-License-Identifier: MIT
#include "ui/audition.h"

#include <utility>

#include "midi/audition.h"
#include "midi/midi_failure.h"
#include "ui/background_job.h"
#include "ui/name_text.h"
#include "ui/synth_session.h"

namespace orbelune::ui {

Audition::Audition(std::shared_ptr<SynthSession> session, QObject* parent)
    : QObject(parent), session_(std::move(session)), job_(new BackgroundJob(this)) {}

Audition::~Audition() { job_->stop(); }

bool Audition::busy() const { return job_->running() || pending_.has_value(); }

void Audition::play(const model::Program& program, std::uint8_t device) {
    Asked asked{program, device};
    if (job_->running()) {
        pending_ = std::move(asked);
        // A test note still held gives way to the next program.
        job_->cancel();
        return;
    }
    start(std::move(asked));
}

void Audition::start(Asked asked) {
    const QString what = tr("\u201C%1\u201D sent to the synth's edit buffer on channel %2")
                             .arg(shownName(asked.program.name()).trimmed())
                             .arg(model::channelOfDeviceByte(asked.device));
    const std::optional<midi::TestNote> note = session_->testNote();
    const bool started = job_->start([session = session_, asked = std::move(asked), note](
                                         const BackgroundJob::Progress&, const std::atomic<bool>& cancel) {
        session->use(midi::Directions::OutputOnly, [&](midi::Link& link) {
            if (!midi::audition(link, asked.program, asked.device, note, &cancel)) {
                throw midi::MidiError(midi::reason::ProgramNotTaken{});
            }
        });
    });
    if (!started) return;
    connect(job_, &BackgroundJob::finished, this, [this, what](const JobEnd& end) {
        emit told(end.failure ? QString::fromStdString(messageFor(*end.failure).text) : what);
        if (pending_) start(*std::exchange(pending_, std::nullopt));
    }, Qt::SingleShotConnection);
}

}  // namespace orbelune::ui
