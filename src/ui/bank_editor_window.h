// SPDX-License-Identifier: MIT
// The bank editor: one bank's 128 slots, arranged from files, the library
// and other editors, every edit undoable, saved through the safe write.
// Several can be open at once, each with its own document and history.
#pragma once

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "midi/rtmidi_link.h"
#include "midi/synth_sound.h"
#include "midi/transfer.h"
#include "model/bank_document.h"
#include "ui/audition.h"
#include "ui/background_job.h"
#include "ui/bank_editor_model.h"
#include "ui/parameter_panel.h"
#include "ui/synth_session.h"

namespace orbelune::ui {

class WindowServices;

class BankEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // The programs of the file, or a new, empty bank without one.
    BankEditorWindow(const WindowServices& services, const std::optional<std::filesystem::path>& file, QWidget* parent = nullptr);
    // Programs from elsewhere (rows of the library), as a new bank.
    BankEditorWindow(const WindowServices& services, std::vector<model::Slot> programs, QWidget* parent = nullptr);
    ~BankEditorWindow() override;

    // Every editor open now, in the order they were opened.
    static const QList<BankEditorWindow*>& openEditors();

    model::BankDocument& document() { return *document_; }
    BankEditorModel* model() const { return model_; }
    const std::filesystem::path& file() const { return file_; }
    // The slots selected, in order.
    model::Selection selectedSlots() const;
    void selectSlots(const model::Selection& chosen);

    // The name the title shows for a bank with no file yet.
    void setUntitledName(const QString& name);

    // Save to the file it came from, or ask where; true once written.
    bool save();
    bool saveAs();
    // The bank, or the selected programs, to the synth at the slots their
    // numbers name, once the user has said yes to the question that names
    // them, with the transfer's progress and cancel shown here.
    void sendBank(bool selectedOnly);

protected:
    void closeEvent(QCloseEvent* event) override;
    // At its first showing the parameters take their share of the width the
    // window got, so that a narrow screen still shows every column.
    void showEvent(QShowEvent* event) override;

private:
    // Asks about unsaved changes and a send under way; true when the window
    // may go.
    bool mayClose();
    // Changes since the last save, or programs that no file holds yet.
    bool holdsUnsaved() const;
    void build();
    void buildActions();
    void load(const std::filesystem::path& file);
    bool writeTo(const std::filesystem::path& destination);
    void historyChanged();
    void showSelected();
    // A parameter set in the side pane, on the program it shows.
    void setParameter(std::size_t number, std::uint8_t value, bool continuesGesture);
    void play(std::size_t slot);
    // The slots changed: the program the synth plays is followed there.
    void followPlaying(std::size_t first, std::size_t last);
    // What a message from the synth came to (a knob turned on its panel
    // changes the program it plays, in the bank that played it): said here
    // where it concerns this bank.
    void knobHeard(const midi::KnobHeard& heard);
    // Listens to the synth while following its panel is on and a port is
    // known; balanced with the session.
    void updateListening();
    void moveSelection(int by);
    void copySelection();
    void paste();
    void say(const QString& text);
    void openAnother();
    // The names of every open bank as a list a DAW reads.
    void exportNames();
    void revert();
    // The selected program to the synth's edit buffer, on the window's
    // channel: heard, not stored in any slot.
    void audition();
    // The files bank editors opened or saved last that are still there.
    void listRecentFiles(QMenu* menu);
    void listPorts(QMenu* menu);
    // The port chosen in the Synth menu, for the next run and the Synth window.
    // The port for every window, remembered for the next run.
    void choosePort(const SynthPort& port);
    // A device named, or an input and an output chosen apart.
    bool hasPort() const;
    // The bank as it is saved or sent: its non-empty slots in order, slot N
    // numbered N; nothing, after saying why, when it holds no program.
    std::optional<model::Bytes> bankBytes();
    // Receives the bank of the letter shown, programs lost on the way asked
    // for again; then runs on the window's thread.
    void receiveShownBank(const QString& doing, std::function<void(const midi::Received&, std::uint8_t bank)> then);
    void receiveBank();
    // Receives the bank of the letter shown and says, slot by slot, how the
    // synth's programs differ from these; changes nothing.
    void compareWithSynth();
    // The synth's edit buffer, what its panel made of a sound, into the
    // selected slot as a paste.
    void getSynthSound();
    // The library's sounds nearest the selected program's, in a window of their own.
    void showSoundsLikeSelected();
    // New sounds from the selected ones (bank_editor_sound_design.cpp):
    // variations of one program, a blend of two heard as it moves, each put
    // into the next empty slots as one step, or into a new bank editor when
    // too few are empty; and the selected sounds starred in the library.
    void makeVariations();
    void blendSelected();
    void starSelectedInLibrary();
    // The programs into the empty slots from `from` on, as one step, and
    // selected; else into a new bank editor. Says what became of them.
    void putMade(std::size_t from, const std::vector<model::Program>& made, std::string_view verb,
                 const std::vector<model::Program>& madeOf, const QString& said);
    void showComparison(const model::Bank& synth, std::uint8_t bank);
    // Runs the work with the synth beside the window, with the progress
    // bar and Cancel shown; finish runs on the window's thread after. True
    // once started.
    bool startTransfer(const QString& doing, midi::Directions needed,
                       std::function<void(midi::Link&, const BackgroundJob::Progress&, const std::atomic<bool>&)> work,
                       std::function<void()> finish);

    const WindowServices& services_;
    std::unique_ptr<model::BankDocument> document_;
    std::filesystem::path file_;
    BankEditorModel* model_ = nullptr;

    QTableView* slotTable = nullptr;
    ParameterPanel* parameterPanel = nullptr;
    QDockWidget* parameterDock = nullptr;
    // The slot whose program the parameters show, with a control each.
    std::optional<std::size_t> panelSlot_;
    QAction* followPanel = nullptr;
    bool listening_ = false;
    bool shownOnce_ = false;
    QComboBox* bankLetter = nullptr;
    QSpinBox* channel = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* auditionOnSelect = nullptr;
    QAction* verifyAfterSending = nullptr;

    // The synth every window shares; the port chosen in the Synth menu is
    // chosen for all of them.
    std::shared_ptr<SynthSession> session_;
    Audition* audition_ = nullptr;
    BackgroundJob* transfer_ = nullptr;
    bool sending_ = false;
    QString untitledName_;
    // The last comparison with the synth: its differing slots, one line
    // each, that select their slot when clicked.
    QDockWidget* comparisonDock = nullptr;
    QLabel* comparisonSummary = nullptr;
    QListWidget* comparisonList = nullptr;
    // What the transfer under way does, for as long as it runs: the status
    // bar's own messages last seconds.
    QLabel* transferStatus = nullptr;
    QProgressBar* transferProgress = nullptr;
    QPushButton* cancelTransferButton = nullptr;
};

}  // namespace orbelune::ui
