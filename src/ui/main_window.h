// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "ui/app.h"
#include "library/library_failure.h"
#include "midi/midi_failure.h"
#include "model/bank_document.h"
#include "sysex/load_rules.h"
#include "tools/message.h"
#include "tools/outcome.h"
#include "ui/controls.h"
#include "ui/seams.h"
#include "ui/tab_panel.h"
#include "ui/window_services.h"

namespace orbelune::ui {

class ProgramChangerTab;
class BankChangerTab;
class ExtractorTab;
class BankSplitterTab;
class BankListTab;
class BankCreatorTab;
class LibraryWindow;
class BankEditorWindow;
class SynthWindow;
class SynthSession;

// mainWindow: the frame around the six tools and the routines they share.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Missing seams are filled with the real dialogs, message window and desktop.
    MainWindow(App& app, Seams seams = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every tab back to its idle state; the collection of the Bank Creator emptied.
    void GUI_reset();

    // Returns once the user has closed the message.
    void showMessage(const QString& title, const QString& text, int kind);
    // A message, each layer's outcome, or its failure alone, as the windows
    // beside this one show them.
    template <typename Shown>
    void showMessage(const Shown& shown) {
        services_.showMessage(shown);
    }

    // The core's one load, for the Program Changer and the bank tabs: the
    // gate, the use's rules and the repair of a padded dump into this run's
    // folder. A refused file, or a failed repair, has been reported and the
    // window reset.
    // checked: the file's check when it was read already.
    std::optional<sysex::LoadedDump> takeIn(const std::filesystem::path& file, sysex::DumpUse use,
                                            std::optional<sysex::FileCheck> checked = std::nullopt);

    // The bank load shared by the four bank tabs. On success bancoInLettura
    // names what to read (the repaired copy of a padded bank) and the load is
    // returned; otherwise the message has been shown.
    std::optional<sysex::LoadedDump> caricaBank(QLabel* loadLabel, const QString& abortText, bool resetAfterAbort);

    // The bank load after its dialog: the file taken in, its name on the label.
    std::optional<sysex::LoadedDump> loadBankFile(QLabel* loadLabel, const std::filesystem::path& file,
                                                  std::optional<sysex::FileCheck> checked = std::nullopt);

    // The one way in for a file given from outside the window (the command
    // line, the desktop's "Open with"): a program or an edit buffer goes to
    // the Program Changer, a bank to the Bank List, as if loaded there; a
    // refused file is reported and the window reset.
    void openFile(const std::filesystem::path& file);
    // A new bank editor of the file's programs, of an empty bank without
    // one, or of programs from elsewhere; several may be open.
    BankEditorWindow* openBankEditor(const std::optional<std::filesystem::path>& file = std::nullopt);
    BankEditorWindow* openBankEditor(std::vector<model::Slot> programs);

    // Reads bancoInLettura into the record table and one row per program into
    // the list, which it enables; returns the number of programs. A bank that
    // can no longer be read is reported, the window reset, and 0 returned.
    int leggiBank(QListWidget* list, const sysex::LoadedDump& loaded);

    // The save dialog of a SysEx destination; nothing when cancelled.
    OptionalPath askSysExDestination();

    // A destination that would overwrite the source (its picked file, or the
    // copy read) is refused: message, reset, and true.
    bool refuseOverwritingSource(const std::filesystem::path& destination, const std::filesystem::path& picked,
                                 const OptionalPath& read);

    // The loads enable it right after their opening reset.
    void enableResetButton();

    // The filter of every SysEx open and save dialog.
    QString sysExFilter() const;

    // Where "Open manual" looks for "Manual.pdf", in order: the application's
    // folder, then the data folders of an installed program.
    void setManualFolders(std::vector<std::filesystem::path> folders) { manualFolders_ = std::move(folders); }

    App& app() { return app_; }
    const WindowServices& services() const { return services_; }
    // The one connection to the synth every window shares, made at its
    // first use with the synth remembered from the last run.
    std::shared_ptr<SynthSession> synthSession();
    FilePrompts& prompts() { return *seams_.prompts; }
    Desktop& desktop() { return *seams_.desktop; }
    MessageDisplay& messages() { return *seams_.messages; }

protected:
    // Asks first while programs are being sent to the synth.
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
    void buildFrame();
    void buildMenu();
    void AddMenuHandlers();
    bool _InfosAbout_Action();
    bool _InfosOpenmanual_Action();
    bool _InfosPreferences_Action();
    void openLibrary();
    // Closes every bank editor, each asking about unsaved changes; false when
    // one stays open.
    bool closeBankEditors();
    void openSynth();
    void gui_resetButton_Action();
    void gui_immagineTitolo_MouseDown();
    void gui_PayPalMainWindow_MouseDown();

    std::shared_ptr<SynthSession> synthSession_;
    App& app_;
    Seams seams_;
    // What the windows beside this one are given of it.
    WindowServices services_;
    std::vector<std::filesystem::path> manualFolders_;

    TabPanel* TabPanel1 = nullptr;
    ClickablePicture* gui_immagineTitolo = nullptr;
    QPushButton* gui_resetButton = nullptr;
    ClickablePicture* gui_PayPalMainWindow = nullptr;

    ProgramChangerTab* programChanger_ = nullptr;
    BankChangerTab* bankChanger_ = nullptr;
    ExtractorTab* extractor_ = nullptr;
    BankSplitterTab* bankSplitter_ = nullptr;
    BankListTab* bankList_ = nullptr;
    BankCreatorTab* bankCreator_ = nullptr;
    QPointer<LibraryWindow> library_;
    QPointer<SynthWindow> synth_;
};

}  // namespace orbelune::ui
