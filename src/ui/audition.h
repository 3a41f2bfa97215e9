// SPDX-License-Identifier: MIT
// Auditioning from a window, through the sound the shared synth session
// owns: one program at a time, the latest one asked for kept until the one
// being sent has gone, so that the program a selection stops on is always
// the last heard. The program the synth plays is then followed as it is
// edited: what changed goes as NRPN, each parameter paced.
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "midi/synth_sound.h"
#include "model/program.h"

namespace orbelune::model {
class BankDocument;
}

namespace orbelune::ui {

class SynthSession;
struct SoundSendEnd;

class Audition : public QObject {
    Q_OBJECT

public:
    Audition(std::shared_ptr<SynthSession> session, QObject* parent);

    // The program to the synth's edit buffer on the device (the channel
    // minus one), from a slot of an open bank or from none. While one is
    // being sent, this one waits, replacing any that waited before it, and a
    // test note being held is let go.
    void play(const model::Program& program, std::uint8_t device, std::optional<midi::SoundPlace> from = std::nullopt);
    // The program the synth is to play, as it is now (midi/synth_sound.h):
    // what changed goes as NRPN, or the whole program where it must.
    void follow(const model::Program& program, std::uint8_t device,
                std::optional<midi::SoundPlace> from = std::nullopt);
    // The bank's slots changed: the program the synth plays among them is
    // followed.
    void edited(const model::BankDocument& document, std::size_t first, std::size_t last, std::uint8_t device);
    // A program is being sent, or waits to be: what was told may not be
    // the last word yet.
    bool busy() const;

signals:
    // What became of each audition this window asked for, for its status line.
    void told(const QString& text);

private:
    void sent(const QObject* asker, const SoundSendEnd& end);

    std::shared_ptr<SynthSession> session_;
};

}  // namespace orbelune::ui
