// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_splitter_tab.h"

#include <algorithm>

#include "tools/bank_splitter.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/path_text.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

// Guides the user through splitting a bank: load it, pick a folder, then start. Each step enables
// the button of the next, and reset() locks them again. The paths travel through the shared App
// state, with bancoInLettura as the input and directoryInScrittura as the output folder, and the
// last step hands both to tools::splitBankFile. The program list is for viewing only.
BankSplitterTab::BankSplitterTab(MainWindow& window) : window_(window) {
    gui_loadBankSplit =
        addButton(this, "gui_loadBankSplit", tr("Load BANK"), onTabPage(40, 151, 163, 38), Icon::Open);
    gui_loadLabel3 = addLabel(this, "gui_loadLabel3", QString(), onTabPage(215, 160, 227, 20), 12, true);
    gui_setFolderSplit =
        addButton(this, "gui_setFolderSplit", tr("Set dest. folder"), onTabPage(40, 202, 163, 38), Icon::Save);
    gui_saveLabel3 = addLabel(this, "gui_saveLabel3", QString(), onTabPage(215, 211, 227, 20), 12, true);
    addLabel(this, "Label3", tr("Bank content"), onTabPage(454, 125, 142, 23), 10);
    addSeparator(this, "Separator5", onTabPage(454, 148, 181, 1));
    gui_listProg1 = addProgramList(this, "gui_listProg1", onTabPage(454, 160, 181, 165));
    gui_performBankSplit =
        addButton(this, "gui_performBankSplit", tr("Go!"), onTabPage(647, 201, 64, 39), Icon::FindReplace);
    reset();

    connect(gui_loadBankSplit, &QPushButton::clicked, this, &BankSplitterTab::gui_loadBankSplit_Action);
    connect(gui_listProg1, &QListWidget::itemSelectionChanged, this, &BankSplitterTab::gui_listProg1_Change);
    connect(gui_setFolderSplit, &QPushButton::clicked, this, &BankSplitterTab::gui_setFolderSplit_Action);
    connect(gui_performBankSplit, &QPushButton::clicked, this, &BankSplitterTab::gui_performBankSplit_Action);
}

void BankSplitterTab::reset() {
    gui_loadLabel3->clear();
    gui_saveLabel3->clear();
    gui_setFolderSplit->setEnabled(false);
    gui_performBankSplit->setEnabled(false);
    gui_listProg1->clear();
    gui_listProg1->setEnabled(false);
}

void BankSplitterTab::gui_loadBankSplit_Action() {
    const auto loaded = window_.caricaBank(gui_loadLabel3, tr("You haven't selected anything"), false);
    // Without a bank, or with one of no programs, the folder button is not enabled and the names
    // stay untouched.
    if (!loaded || window_.leggiBank(gui_listProg1, *loaded) == 0) return;
    // The names as the split files take them; the list keeps showing the spaces.
    for (std::string& name : window_.app().nomiPatch) std::replace(name.begin(), name.end(), ' ', '_');
    gui_setFolderSplit->setEnabled(true);
}

// Clearing the selection signals a second time; that call sees an empty selection and does
// nothing, so there is no endless loop.
void BankSplitterTab::gui_listProg1_Change() {
    // The list only shows the bank: it offers no choice.
    if (!gui_listProg1->selectedItems().isEmpty()) gui_listProg1->clearSelection();
}

void BankSplitterTab::gui_setFolderSplit_Action() {
    const OptionalPath chosen = window_.prompts().chooseFolder(tr("Select the destination folder"));
    if (!chosen) {
        // The folder chosen before, if any, stays the destination.
        window_.showMessage(tr("Error"), tr("You haven't chose a directory."), 2);
        return;
    }
    // reset() does not clear this path; it only empties the label and disables the buttons.
    window_.app().directoryInScrittura = chosen;
    showFolderName(gui_saveLabel3, *chosen);
    gui_performBankSplit->setEnabled(true);
}

void BankSplitterTab::gui_performBankSplit_Action() {
    App& app = window_.app();
    // Both values are optional and are dereferenced below, so the action does nothing unless both
    // are set.
    if (!app.bancoInLettura || !app.directoryInScrittura) return;
    window_.showMessage(tools::splitBankFile(*app.bancoInLettura, *app.directoryInScrittura));
    // Runs whatever the outcome was, so after a failure the user starts again from loading the
    // bank.
    window_.GUI_reset();
}

}  // namespace orbelune::ui
