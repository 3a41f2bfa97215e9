// SPDX-License-Identifier: MIT
#include "ui/synth_session.h"

namespace orbelune::ui {
namespace {

bool covers(midi::Directions open, midi::Directions needed) {
    return open == midi::Directions::Both || open == needed;
}

}  // namespace

SynthSession::SynthSession(SynthPort port) : chosen_(std::move(port)) {}

SynthSession::~SynthSession() {
    stopListening_ = true;
    if (listener_.joinable()) listener_.join();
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
    while (!stopListening_) {
        if (!port().chosen()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        bool deaf = false;
        {
            // A device that only takes messages has nothing to hear; its
            // link stays as the audition opened it.
            const std::lock_guard lock(using_);
            deaf = link_ && !covers(linkDirections_, midi::Directions::InputOnly);
        }
        if (deaf) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        std::optional<model::Bytes> message;
        try {
            // A moment at a time, so that a transfer or an audition waits
            // for it no longer than that. Both ways, as every use opens it.
            use(midi::Directions::Both,
                [&message](midi::Link& link) { message = link.receive(std::chrono::milliseconds(1)); });
        } catch (const midi::MidiError&) {
            // The port is not there yet, or went: look again soon.
            for (int waited = 0; waited < 10 && !stopListening_; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            continue;
        }
        if (message) {
            emit heard(*message);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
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

void SynthSession::setChangePause(std::chrono::milliseconds pause) {
    const std::lock_guard lock(choosing_);
    changePause_ = pause;
}

std::chrono::milliseconds SynthSession::changePause() const {
    const std::lock_guard lock(choosing_);
    return changePause_;
}

void SynthSession::use(midi::Directions needed, const std::function<void(midi::Link&)>& work) {
    const std::lock_guard lock(using_);
    const SynthPort wanted = port();
    if (link_ && (!(linkPort_ == wanted) || !covers(linkDirections_, needed) || !link_->stillThere())) {
        link_.reset();
        open_ = false;
    }
    if (!link_) {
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
        if (!link_->stillThere()) {
            link_.reset();
            open_ = false;
            emit lost(tr("The synth's MIDI port is gone: check the cable, then try again."));
        }
        throw;
    }
    if (!link_->stillThere()) {
        link_.reset();
        open_ = false;
        emit lost(tr("The synth's MIDI port is gone: check the cable, then try again."));
    }
}

}  // namespace orbelune::ui
