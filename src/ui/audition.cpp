// SPDX-License-Identifier: MIT
#include "ui/audition.h"

#include <QTimer>
#include <chrono>
#include <utility>

#include "midi/audition.h"
#include "midi/midi_failure.h"
#include "model/parameters.h"
#include "ui/background_job.h"
#include "ui/name_text.h"
#include "ui/synth_session.h"

namespace orbelune::ui {

Audition::Audition(std::shared_ptr<SynthSession> session, QObject* parent)
    : QObject(parent), session_(std::move(session)), job_(new BackgroundJob(this)),
      pacing_(session_->changePause()), due_(new QTimer(this)) {
    due_->setSingleShot(true);
    connect(due_, &QTimer::timeout, this, &Audition::sendDue);
}

Audition::~Audition() { job_->stop(); }

bool Audition::busy() const { return job_->running() || pending_.has_value() || pacing_.nextDue().has_value(); }

void Audition::play(const model::Program& program, std::uint8_t device) {
    // The whole program replaces every change still waiting.
    pacing_ = midi::ChangePacing(session_->changePause());
    held_ = program.data();
    heldName_ = program.name();
    Asked asked{program, device};
    if (job_->running()) {
        pending_ = std::move(asked);
        // A test note still held gives way to the next program.
        job_->cancel();
        return;
    }
    start(std::move(asked));
}

void Audition::follow(const model::Program& program, std::uint8_t device) {
    const model::Bytes& data = program.data();
    if (!held_ || held_->size() != data.size() || heldName_ != program.name() || device != device_) {
        device_ = device;
        writer_.emplace(device);
        return play(program, device);
    }
    const auto now = midi::ChangePacing::Clock::now();
    for (std::size_t number = 0; number < data.size(); ++number) {
        if ((*held_)[number] == data[number]) continue;
        if (number > model::kLastSoundParameter && number != model::kCategoryParameter) continue;
        pacing_.set({number, data[number]}, now);
        (*held_)[number] = data[number];
    }
    sendDue();
}

void Audition::holds(const model::Program& program, std::uint8_t device) {
    held_ = program.data();
    heldName_ = program.name();
    if (device != device_) {
        device_ = device;
        writer_.emplace(device);
    }
}

void Audition::sendDue() {
    // One work at a time: what is due waits for the one under way.
    if (job_->running()) return;
    const auto now = midi::ChangePacing::Clock::now();
    const std::vector<midi::ParameterSet> due = pacing_.due(now);
    if (const auto next = pacing_.nextDue()) {
        due_->start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*next - now).count()));
    }
    if (due.empty()) return;
    if (!writer_) writer_.emplace(device_);
    std::vector<model::Bytes> messages;
    for (const midi::ParameterSet& change : due) {
        for (model::Bytes& message : writer_->messagesOf(change)) messages.push_back(std::move(message));
    }
    const bool started = job_->start([session = session_, messages = std::move(messages)](
                                         const BackgroundJob::Progress&, const std::atomic<bool>&) {
        session->use(midi::Directions::OutputOnly, [&](midi::Link& link) {
            for (const model::Bytes& message : messages) {
                if (!link.send(message)) throw midi::MidiError(midi::reason::ChangeNotTaken{});
            }
        });
    });
    if (!started) return;
    connect(job_, &BackgroundJob::finished, this, [this](const JobEnd& end) {
        if (end.failure) emit told(QString::fromStdString(messageFor(*end.failure).text));
        if (pending_) return start(*std::exchange(pending_, std::nullopt));
        sendDue();
    }, Qt::SingleShotConnection);
}

void Audition::start(Asked asked) {
    device_ = asked.device;
    // The synth's selected parameter is unknown after a whole program.
    writer_.emplace(asked.device);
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
        if (pending_) return start(*std::exchange(pending_, std::nullopt));
        sendDue();
    }, Qt::SingleShotConnection);
}

}  // namespace orbelune::ui
