// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_changer_tab.h"

#include "model/program.h"
#include "tools/bank_changer.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/path_text.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

// Leads the user through steps that unlock one another: a loaded bank enables the destination
// button, and a chosen destination enables the bank popup and the start button. The two paths the
// last step reads lie in the window's shared App, while pickedBank_ keeps the user's own file for
// the check against overwriting it. The start shows its outcome and then asks the window for a
// reset.
BankChangerTab::BankChangerTab(MainWindow& window) : window_(window) {
    gui_loadBanco = addButton(this, "gui_loadBanco", tr("Load BANK"), onTabPage(40, 151, 163, 38), Icon::Open);
    gui_loadLabel1 = addLabel(this, "gui_loadLabel1", QString(), onTabPage(215, 160, 227, 20), 12, true);
    gui_saveBanco =
        addButton(this, "gui_saveBanco", tr("Set destination"), onTabPage(40, 202, 163, 38), Icon::Save);
    gui_saveLabel1 = addLabel(this, "gui_saveLabel1", QString(), onTabPage(215, 211, 227, 20), 12, true);
    addLabel(this, "Label1", tr("Bank"), onTabPage(476, 125, 35, 20), 10);
    addSeparator(this, "Separator2", onTabPage(474, 143, 82, 2));
    gui_loadBank1 = addLabel(this, "gui_loadBank1", QString(), onTabPage(476, 157, 32, 32), 16);
    gui_saveBank1 = addBankPopup(this, "gui_saveBank1", onTabPage(476, 201, 80, 39));
    gui_performBankChange =
        addButton(this, "gui_performBankChange", tr("Go!"), onTabPage(647, 201, 64, 39), Icon::FindReplace);
    reset();

    connect(gui_loadBanco, &QPushButton::clicked, this, &BankChangerTab::gui_loadBanco_Action);
    connect(gui_saveBanco, &QPushButton::clicked, this, &BankChangerTab::gui_saveBanco_Action);
    connect(gui_performBankChange, &QPushButton::clicked, this, &BankChangerTab::gui_performBankChange_Action);
}

// Leaves loading as the one step open. pickedBank_ keeps its old value, which does no harm: the
// destination button stays disabled until another load has replaced it.
void BankChangerTab::reset() {
    gui_loadLabel1->clear();
    gui_saveLabel1->clear();
    gui_loadBank1->clear();
    gui_saveBanco->setEnabled(false);
    gui_saveBank1->setEnabled(false);
    gui_performBankChange->setEnabled(false);
}

void BankChangerTab::gui_loadBanco_Action() {
    const auto loaded = window_.caricaBank(gui_loadLabel1, tr("You haven't selected anything."), true);
    if (!loaded) return;
    pickedBank_ = loaded->source;

    // The letter shown is the first record's; the change gives every record the new one.
    gui_loadBank1->setText(bankLetterText(model::Program::fromMessage(loaded->check.dump).bank().value_or(0)));
    gui_saveBanco->setEnabled(true);
}

void BankChangerTab::gui_saveBanco_Action() {
    App& app = window_.app();
    // A cancelled dialog keeps the destination chosen before, if any.
    const OptionalPath chosen = window_.askSysExDestination();
    if (!chosen) return;
    app.bancoInScrittura = chosen;
    showFileName(gui_saveLabel1, *chosen);
    gui_saveBank1->setEnabled(true);
    gui_performBankChange->setEnabled(true);
    // Both paths go in because they differ when a padded bank is read from its repaired copy.
    window_.refuseOverwritingSource(*chosen, pickedBank_, app.bancoInLettura);
}

void BankChangerTab::gui_performBankChange_Action() {
    App& app = window_.app();
    // A popup text that gives no bank byte falls back to 0.
    const std::uint8_t bank = model::bankByteForLetter(gui_saveBank1->currentText().toStdString()).value_or(0);
    // Both optionals are tested before either is dereferenced; if one is empty, the outcome is the
    // message about the destination and no file work is started.
    const tools::Outcome outcome = app.bancoInLettura && app.bancoInScrittura
                                       ? tools::changeBankFile(*app.bancoInLettura, *app.bancoInScrittura, bank,
                                                           app.CanaleMIDI)
                                       : tools::cannotWriteDestination();
    window_.showMessage(outcome);
    // Follows success and failure alike, and comes last because the change above still needs the
    // paths in App.
    window_.GUI_reset();
}

}  // namespace orbelune::ui
