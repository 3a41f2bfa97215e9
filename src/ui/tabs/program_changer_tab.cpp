// SPDX-License-Identifier: MIT
#include "ui/tabs/program_changer_tab.h"

#include <QKeyEvent>

#include "model/program.h"
#include "tools/patch_number.h"
#include "tools/program_changer.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/path_text.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

// Rewrites the bank, number and channel of a single program into a new file. The handlers pass the
// input and output paths through the shared App state, while the bank and number are read from the
// widgets when the change is performed. The start button is unlocked only by Return or Enter in
// the number field, caught by an event filter, and typing there locks it again. Calls to load()
// from outside skip the dialog and the reset that caricaProg does first.
ProgramChangerTab::ProgramChangerTab(MainWindow& window) : window_(window) {
    gui_loadProg = addButton(this, "gui_loadProg", tr("Load PROG"), onTabPage(40, 151, 163, 38), Icon::Open);
    gui_loadLabel = addLabel(this, "gui_loadLabel", QString(), onTabPage(215, 160, 227, 20), 12, true);
    gui_saveProg = addButton(this, "gui_saveProg", tr("Set destination"), onTabPage(40, 202, 163, 38), Icon::Save);
    gui_saveLabel = addLabel(this, "gui_saveLabel", QString(), onTabPage(215, 211, 227, 20), 12, true);
    addLabel(this, "StaticText1", tr("Bank"), onTabPage(476, 125, 35, 20), 10);
    addLabel(this, "StaticText3", tr("Number"), onTabPage(583, 125, 52, 20), 10);
    addSeparator(this, "Separator3", onTabPage(474, 143, 160, 1));
    gui_loadedBank = addLabel(this, "gui_loadedBank", QString(), onTabPage(476, 157, 32, 32), 16);
    gui_loadedNumber = addLabel(this, "gui_loadedNumber", QString(), onTabPage(583, 157, 52, 32), 16);
    gui_saveBank = addBankPopup(this, "gui_saveBank", onTabPage(476, 201, 80, 39));
    gui_saveNumber = addTextField(this, "gui_saveNumber", onTabPage(583, 201, 52, 39), 16);
    gui_performProgChange =
        addButton(this, "gui_performProgChange", tr("Go!"), onTabPage(647, 201, 64, 39), Icon::FindReplace);
    reset();

    connect(gui_loadProg, &QPushButton::clicked, this, &ProgramChangerTab::gui_loadProg_Action);
    connect(gui_saveProg, &QPushButton::clicked, this, &ProgramChangerTab::gui_saveProg_Action);
    connect(gui_performProgChange, &QPushButton::clicked, this, &ProgramChangerTab::gui_performProgChange_Action);
    // The filter sees a key before the field does, which lets this tab handle Return and Enter
    // itself.
    gui_saveNumber->installEventFilter(this);
    // A number changed after it was confirmed must be confirmed again.
    connect(gui_saveNumber, &QLineEdit::textEdited, this, [this] { gui_performProgChange->setEnabled(false); });
}

void ProgramChangerTab::reset() {
    gui_loadLabel->clear();
    gui_saveLabel->clear();
    gui_loadedBank->clear();
    gui_loadedNumber->clear();
    gui_saveNumber->clear();
    gui_saveNumber->setEnabled(false);
    gui_saveProg->setEnabled(false);
    gui_saveBank->setEnabled(false);
    gui_performProgChange->setEnabled(false);
}

void ProgramChangerTab::gui_loadProg_Action() { caricaProg(); }

void ProgramChangerTab::caricaProg() {
    App& app = window_.app();
    window_.GUI_reset();
    // Follows the reset, so the reset cannot undo it.
    window_.enableResetButton();
    app.fileInLettura = window_.prompts().openFile(tr("Select a SysEx file"), window_.sysExFilter());
    if (!app.fileInLettura) {
        window_.showMessage(tr("Operation aborted"), tr("You haven't selected anything."), 2);
        window_.GUI_reset();
        return;
    }
    load(*app.fileInLettura);
}

void ProgramChangerTab::load(const std::filesystem::path& file, std::optional<sysex::FileCheck> checked) {
    App& app = window_.app();
    // When called from caricaProg, file refers to this very value and the assignment changes
    // nothing; for other callers it records the path.
    app.fileInLettura = file;
    const std::optional<sysex::LoadedDump> loaded =
        window_.takeIn(file, sysex::DumpUse::ProgramChange, std::move(checked));
    if (!loaded) return;
    pickedSource_ = loaded->source;
    // The label names the file picked, also when a repaired copy is read.
    showFileName(gui_loadLabel, pickedSource_);
    // file may be a reference to fileInLettura, so it must not be read as the picked path after
    // this line. pickedSource_ already holds its own copy.
    app.fileInLettura = loaded->readable;

    const model::Program program = model::Program::fromMessage(loaded->check.dump);
    if (program.isEditBuffer()) {
        // An edit buffer has no slot to show: the user chooses one, from bank A on.
        gui_saveBank->setCurrentIndex(0);
    } else {
        // A missing bank or number is shown as if its stored value were 0.
        gui_loadedBank->setText(bankLetterText(program.bank().value_or(0)));
        gui_loadedNumber->setText(QString::number(model::shownProgramNumber(program.number().value_or(0))));
    }
    gui_saveProg->setEnabled(true);
}

void ProgramChangerTab::gui_saveProg_Action() {
    App& app = window_.app();
    // A cancelled dialog keeps the destination chosen before, if any.
    const OptionalPath chosen = window_.askSysExDestination();
    if (!chosen) return;
    app.fileInScrittura = chosen;
    showFileName(gui_saveLabel, *chosen);
    gui_saveBank->setEnabled(true);
    gui_saveNumber->setEnabled(true);
    // The field is enabled first, because a disabled widget cannot take the focus.
    gui_saveNumber->setFocus();
    // Checks against both paths, since the picked file and the repaired copy being read can
    // differ.
    window_.refuseOverwritingSource(*chosen, pickedSource_, app.fileInLettura);
}

bool ProgramChangerTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gui_saveNumber && event->type() == QEvent::KeyPress) {
        // The cast is valid only because the event type was tested above.
        return gui_saveNumber_KeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

// Returning true consumes the key, false lets the field have it. Only a number that is too high is
// refused here, e.g. 129; one that is too low is caught when the change is performed.
bool ProgramChangerTab::gui_saveNumber_KeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const double value = tools::patchNumberValue(gui_saveNumber->text().toStdString());
    if (tools::checkPatchNumber(value) == tools::PatchNumberCheck::TooHigh) {
        window_.showMessage(tools::patchNumberTooHigh());
        return false;
    }
    gui_performProgChange->setEnabled(true);
    return true;
}

void ProgramChangerTab::gui_performProgChange_Action() {
    App& app = window_.app();
    // The field is read again: nothing outside 1..128 is ever written.
    const double value = tools::patchNumberValue(gui_saveNumber->text().toStdString());
    const tools::PatchNumberCheck check = tools::checkPatchNumber(value);
    if (check != tools::PatchNumberCheck::Accepted) {
        // Both branches are converted to ToolFailure to give the conditional expression one type.
        window_.showMessage(check == tools::PatchNumberCheck::TooHigh ? tools::ToolFailure(tools::patchNumberTooHigh())
                                                                      : tools::ToolFailure(tools::patchNumberTooLow()));
        // The number has to be confirmed with Return or Enter again before another attempt.
        gui_performProgChange->setEnabled(false);
        return;
    }
    // Falls back to bank byte 0 if the popup's text is not a known bank letter.
    const std::uint8_t bank = model::bankByteForLetter(gui_saveBank->currentText().toStdString()).value_or(0);
    // The paths are dereferenced only when both are set; otherwise the failure to write is
    // reported without touching a file.
    const tools::Outcome outcome =
        app.fileInLettura && app.fileInScrittura
            ? tools::changeProgramFile(*app.fileInLettura, *app.fileInScrittura, bank, tools::patchNumber(value),
                                app.CanaleMIDI)
            : tools::cannotWriteDestination();
    window_.showMessage(outcome);
    window_.GUI_reset();
}

}  // namespace orbelune::ui
