// SPDX-License-Identifier: MIT
#include "ui/synth_session.h"

#include <QTimer>

#include "ui/background_job.h"

namespace orbelune::ui {
namespace {

// Lends one lasting MIDI link to one work at a time. use holds using_ for the whole work, while
// choosing_ covers just the copying of the port or test note, so a window choosing a port does not
// wait for a transfer. A link open both ways serves any need; a one-way link serves its own
// direction.
bool covers(midi::Directions open, midi::Directions needed) {
    return open == midi::Directions::Both || open == needed;
}

}  // namespace

SynthSession::SynthSession(SynthPort port)
    : chosen_(std::move(port)), soundSender_(new BackgroundJob(this)), soundDue_(new QTimer(this)) {
    soundDue_->setSingleShot(true);
    connect(soundDue_, &QTimer::timeout, this, [this] { sendSound(nullptr); });
    // Heard on the listening thread, given to the sound on this one, where
    // the banks it changes live.
    connect(this, &SynthSession::heard, this, &SynthSession::hearSynth);
}

SynthSession::~SynthSession() {
    stopListening_ = true;
    if (listener_.joinable()) listener_.join();
    // Its work uses the link, which goes before the session's children.
    soundSender_->stop();
}

void SynthSession::listen(bool on) {
    const std::lock_guard lock(listening_);
    listeners_ += on ? 1 : -1;
    if (listeners_ > 0 && !listener_.joinable()) {
        stopListening_ = false;
        listener_ = std::thread([this] { keepListening(); });
    } else if (listeners_ <= 0 && listener_.joinable()) {
        listeners_ = 0;
        stopListening_ = true;
        listener_.join();
    }
}

void SynthSession::keepListening() {
    using namespace std::chrono_literals;
    std::size_t quietTurns = 0;
    while (!stopListening_) {
        const SynthPort wanted = port();
        if (!wanted.chosen()) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        enum class Ear { Hears, Deaf, Closed } state = Ear::Closed;
        std::optional<model::Bytes> message;
        {
            // A moment at a time, so that a transfer or an audition waits for
            // it no longer than that.
            const std::lock_guard lock(using_);
            if (link_ && linkPort_ == wanted) {
                state = covers(linkDirections_, midi::Directions::InputOnly) ? Ear::Hears : Ear::Deaf;
            }
            if (state == Ear::Hears) {
                message = link_->receive(1ms);
                // Asking the server whether the port is there costs a request:
                // now and then is enough between transfers.
                if (!message && ++quietTurns % 250 == 0 && !link_->stillThere()) loseLink();
            }
        }
        if (state == Ear::Closed) {
            try {
                // Both ways, as every use opens it; a device that only takes
                // messages has nothing to hear.
                use(midi::Directions::Both, [](midi::Link&) {});
            } catch (const midi::MidiError&) {
                for (int waited = 0; waited < 10 && !stopListening_; ++waited) std::this_thread::sleep_for(100ms);
            }
            continue;
        }
        if (state == Ear::Deaf) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        if (message) {
            emit heard(*message);
        } else {
            std::this_thread::sleep_for(2ms);
        }
    }
}

void SynthSession::choose(const SynthPort& port) {
    const std::lock_guard lock(choosing_);
    chosen_ = port;
}

SynthPort SynthSession::port() const {
    const std::lock_guard lock(choosing_);
    return chosen_;
}

bool SynthSession::isOpen() const { return open_; }

void SynthSession::setTestNote(std::optional<midi::TestNote> note) {
    const std::lock_guard lock(choosing_);
    testNote_ = note;
}

std::optional<midi::TestNote> SynthSession::testNote() const {
    const std::lock_guard lock(choosing_);
    return testNote_;
}

void SynthSession::setChangePause(std::chrono::milliseconds pause) { sound_.setChangePause(pause); }

std::chrono::milliseconds SynthSession::changePause() const { return sound_.changePause(); }

void SynthSession::loseLink() {
    link_.reset();
    open_ = false;
    sound_.forgetHeld();
    emit lost(tr("The synth's MIDI port is gone: check the cable, then try again."));
}

void SynthSession::use(midi::Directions needed, const std::function<void(midi::Link&)>& work) {
    const std::lock_guard lock(using_);
    const SynthPort wanted = port();
    if (link_ && (!(linkPort_ == wanted) || !covers(linkDirections_, needed) || !link_->stillThere())) {
        link_.reset();
        open_ = false;
    }
    if (!link_) {
        // A link opened anew may reach a synth switched off and on since, or
        // another one: what its edit buffer holds is not known.
        sound_.forgetHeld();
        // Both ways where the device has them, so that a send and a receive
        // share one link; a device with one direction gets that one.
        try {
            link_ = midi::openLink(wanted.api, wanted.device, midi::Directions::Both, wanted.ports);
            linkDirections_ = midi::Directions::Both;
        } catch (const midi::MidiError&) {
            if (needed == midi::Directions::Both) throw;
            link_ = midi::openLink(wanted.api, wanted.device, needed, wanted.ports);
            linkDirections_ = needed;
        }
        linkPort_ = wanted;
        open_ = true;
    }
    try {
        work(*link_);
    } catch (...) {
        if (!link_->stillThere()) loseLink();
        throw;
    }
    if (!link_->stillThere()) loseLink();
}

}  // namespace orbelune::ui
