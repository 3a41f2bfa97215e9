// SPDX-License-Identifier: MIT
// The Synth window: programs and banks to and from the DeepMind over MIDI,
// each transfer beside the window with its progress and a cancel button.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "midi/rtmidi_link.h"
#include "midi/transfer.h"
#include "ui/background_job.h"
#include "ui/synth_session.h"
#include "ui/window_services.h"

namespace orbelune::ui {


class SynthWindow : public QWidget {
    Q_OBJECT
public:
    explicit SynthWindow(const WindowServices& services, QWidget* parent = nullptr);
    ~SynthWindow() override;

    bool busy() const { return transfer_->running(); }
    void refreshPorts();

    // True when the window may close: nothing is being sent, or the user
    // chose to stop the send, which then ended.
    bool mayStop();

signals:
    void transferFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Work = std::function<void(midi::Link&, const midi::Progress&, const std::atomic<bool>&)>;

    void identify();
    void receiveBank();
    void receiveEditBuffer();
    void sendFile();
    // Banks A to H into a folder the user chooses, each file whole.
    void backUp();
    // The names of the eight banks as a list a DAW reads.
    void exportNames();
    // Opens the link and runs the work beside the window; finish then runs
    // on the window's thread.
    void start(const QString& doing, midi::Directions needed, Work work, std::function<void()> finish,
               bool sending = false);
    void finished(const JobEnd& end);
    void saveReceived(const midi::Received& received, const std::filesystem::path& destination, const char* what);
    std::uint8_t device() const;

    // Its messages come up over it.
    const WindowServices services_;
    QComboBox* apiChoice = nullptr;
    QComboBox* portChoice = nullptr;
    QPushButton* refreshPortsButton = nullptr;
    // For a synth whose two ports are listed apart: each chosen by itself.
    QComboBox* inputChoice = nullptr;
    QComboBox* outputChoice = nullptr;
    QSpinBox* channelChoice = nullptr;
    QComboBox* bankChoice = nullptr;
    QSpinBox* firstProgram = nullptr;
    QSpinBox* lastProgram = nullptr;
    QPushButton* identifyButton = nullptr;
    QPushButton* receiveBankButton = nullptr;
    QPushButton* receiveEditBufferButton = nullptr;
    QPushButton* sendFileButton = nullptr;
    QPushButton* backUpButton = nullptr;
    QPushButton* exportNamesButton = nullptr;
    QCheckBox* verifyAfterSending = nullptr;
    QProgressBar* transferProgress = nullptr;
    QPushButton* cancelTransferButton = nullptr;
    QLabel* statusLabel = nullptr;

    BackgroundJob* transfer_ = nullptr;
    std::shared_ptr<SynthSession> session_;
    // The transfer running is a send, which the user is asked before stopping.
    bool sending_ = false;
};

}  // namespace orbelune::ui
