// SPDX-License-Identifier: MIT
// The one connection to the synth that every window shares: the port chosen,
// a link opened when first used and kept open while it is there, so that an
// audition goes at once instead of waiting for a port to open and close, and
// the one owner of the sound the synth plays, which hears the port for them.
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
#include "midi/synth_sound.h"
#include "ui/job_failure.h"

class QTimer;

namespace orbelune::ui {

class BackgroundJob;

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

// What a send of the synth's sound came to, for the window that asked.
struct SoundSendEnd {
    // The program that went whole, if one did.
    std::optional<model::Program> whole;
    std::uint8_t device = 0;
    std::optional<JobFailure> failure;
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

    // The sound the synth plays, one for every window: the windows tell it
    // what they play and edit, and ask it what plays (ui/audition.h). It
    // forgets what the synth holds whenever the link is lost or opened anew.
    midi::SynthSound& sound() { return sound_; }
    // Sends what the sound has waiting, beside the windows: one send at a
    // time, each change after its pause, a test note held giving way to a
    // program waiting. `asker` is told how the send went (soundSent).
    void sendSound(const QObject* asker);
    // Something of the sound is being sent, or waits to be.
    bool soundBusy() const;

signals:
    // The synth's port went away under an open link; sent from the thread
    // that found it, received on each window's.
    void lost(const QString& why);
    // A message the synth sent between transfers (a knob turned on its
    // panel), given to the sound on the windows' thread.
    void heard(const model::Bytes& message);
    // What the sound made of a message the synth sent, when it came to
    // something: a knob applied or refused, a panel of plain control changes.
    void knobHeard(const midi::KnobHeard& heard);
    // How a send of the sound went, for the window that asked for it.
    void soundSent(const QObject* asker, const orbelune::ui::SoundSendEnd& end);

private:
    void hearSynth(const model::Bytes& message);
    // The link found gone: closed, and told.
    void loseLink();

    mutable std::mutex choosing_;
    SynthPort chosen_;
    std::optional<midi::TestNote> testNote_;

    midi::SynthSound sound_;
    BackgroundJob* soundSender_ = nullptr;
    QTimer* soundDue_ = nullptr;
    const QObject* soundAsker_ = nullptr;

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
