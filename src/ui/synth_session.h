// SPDX-License-Identifier: MIT
// The one connection to the synth that every window shares: the port chosen,
// and a link opened when first used and kept open while it is there, so that
// an audition goes at once instead of waiting for a port to open and close.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "midi/audition.h"
#include "midi/link.h"
#include "midi/rtmidi_link.h"

namespace orbelune::ui {

struct SynthPort {
    midi::MidiApi api = midi::MidiApi::Alsa;
    // The device as listed, or empty with both ports chosen apart.
    std::string device;
    midi::ChosenPorts ports;

    bool chosen() const { return !device.empty() || (!ports.input.empty() && !ports.output.empty()); }
    bool operator==(const SynthPort& other) const {
        return api == other.api && device == other.device && ports.input == other.ports.input &&
               ports.output == other.ports.output;
    }
};

class SynthSession : public QObject {
    Q_OBJECT

public:
    explicit SynthSession(SynthPort port = {});
    ~SynthSession() override;

    // Thread-safe. Choosing another port closes the link at its next use.
    void choose(const SynthPort& port);
    SynthPort port() const;

    // Runs on a background thread: the work gets the open link, opened now
    // when none is open, the port changed, or the one open has lost the
    // synth or lacks a direction needed. One work at a time: a second waits
    // for the first. Throws MidiError when the link cannot be opened; a
    // link found gone after the work is closed and told as lost.
    void use(midi::Directions needed, const std::function<void(midi::Link&)>& work);

    // Whether a link is open now, for tests and the status line.
    bool isOpen() const;

    // While one window or more asks, what the synth sends between transfers
    // is heard: the link is opened when the port is there, and each message
    // told by `heard`. Each listen(true) is ended by a listen(false).
    void listen(bool on);

    // The note an audition ends with, or none (the default). Thread-safe.
    void setTestNote(std::optional<midi::TestNote> note);
    std::optional<midi::TestNote> testNote() const;
    // The pause between two changes of one parameter sent as they are made.
    void setChangePause(std::chrono::milliseconds pause);
    std::chrono::milliseconds changePause() const;

signals:
    // The synth's port went away under an open link; sent from the thread
    // that found it, received on each window's.
    void lost(const QString& why);
    // A message the synth sent between transfers (a knob turned on its
    // panel), received on each window's thread.
    void heard(const model::Bytes& message);

private:
    mutable std::mutex choosing_;
    SynthPort chosen_;
    std::optional<midi::TestNote> testNote_;
    std::chrono::milliseconds changePause_{5};

    std::mutex using_;
    std::unique_ptr<midi::Link> link_;
    SynthPort linkPort_;
    midi::Directions linkDirections_ = midi::Directions::Both;
    std::atomic<bool> open_{false};

    void keepListening();
    std::mutex listening_;
    int listeners_ = 0;
    std::atomic<bool> stopListening_{false};
    std::thread listener_;
};

}  // namespace orbelune::ui
