// SPDX-License-Identifier: MIT
// Auditioning from a window, through the shared synth session: one program
// at a time, the latest one asked for kept until the one being sent has
// gone, so that the program a selection stops on is always the last heard.
// The program the synth plays can then be followed as it is edited: what
// changed goes as NRPN, each parameter paced.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "midi/change_pacing.h"
#include "midi/nrpn.h"
#include "model/program.h"

class QTimer;

namespace orbelune::ui {

class BackgroundJob;
class SynthSession;

class Audition : public QObject {
    Q_OBJECT

public:
    Audition(std::shared_ptr<SynthSession> session, QObject* parent);
    ~Audition() override;

    // The program to the synth's edit buffer on the device (the channel
    // minus one). While one is being sent, this one waits, replacing any
    // that waited before it, and a test note being held is let go.
    void play(const model::Program& program, std::uint8_t device);
    // The program the synth plays, as it is now: each sound parameter (and
    // the category) that differs from what the synth holds goes as NRPN,
    // at most once a pause per parameter and always its last value. A
    // program with another name, or one the synth holds nothing of, goes
    // whole, as play does.
    void follow(const model::Program& program, std::uint8_t device);
    // The data bytes the synth's edit buffer holds, as far as this window
    // sent them; nothing before the first audition.
    const std::optional<model::Bytes>& held() const { return held_; }
    // The synth was changed from its own panel: it holds the program as it
    // is now, which nothing needs to send again.
    void holds(const model::Program& program, std::uint8_t device);
    // A program is being sent, or waits to be: what was told may not be
    // the last word yet.
    bool busy() const;

signals:
    // What became of each audition, for the window's status line.
    void told(const QString& text);

private:
    struct Asked {
        model::Program program;
        std::uint8_t device;
    };
    void start(Asked asked);
    // Sends the changes due now, or asks again when the next is due.
    void sendDue();

    std::shared_ptr<SynthSession> session_;
    BackgroundJob* job_;
    std::optional<Asked> pending_;
    std::optional<model::Bytes> held_;
    std::string heldName_;
    std::uint8_t device_ = 0;
    midi::ChangePacing pacing_;
    std::optional<midi::NrpnWriter> writer_;
    QTimer* due_;
};

}  // namespace orbelune::ui
