// SPDX-License-Identifier: MIT
// Auditioning from a window, through the shared synth session: one program
// at a time, the latest one asked for kept until the one being sent has
// gone, so that the program a selection stops on is always the last heard.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "model/program.h"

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

    std::shared_ptr<SynthSession> session_;
    BackgroundJob* job_;
    std::optional<Asked> pending_;
};

}  // namespace orbelune::ui
