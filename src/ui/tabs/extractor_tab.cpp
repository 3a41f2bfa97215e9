// SPDX-License-Identifier: MIT
#include "ui/tabs/extractor_tab.h"

#include <QLoggingCategory>

#include "tools/extractor.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/path_text.h"
#include "ui/tab_panel.h"

// Off unless asked for, e.g. QT_LOGGING_RULES="orbelune.extract.debug=true".
Q_LOGGING_CATEGORY(extractTrace, "orbelune.extract", QtInfoMsg)

namespace orbelune::ui {

// Copies one program out of a bank, found by the byte range that the App state holds for its row.
// Loading fills the list, a double click fixes the row and unlocks the destination button, and a
// destination unlocks the start button. The row is kept in this tab, while the paths and the
// offset tables are shared through App, so the row and the tables must belong to the same bank.
ExtractorTab::ExtractorTab(MainWindow& window) : window_(window) {
    gui_loadBankExt =
        addButton(this, "gui_loadBankExt", tr("Load BANK"), onTabPage(40, 151, 163, 38), Icon::Open);
    gui_loadLabel2 = addLabel(this, "gui_loadLabel2", QString(), onTabPage(215, 160, 227, 20), 12, true);
    gui_saveProgExt =
        addButton(this, "gui_saveProgExt", tr("Set destination"), onTabPage(40, 202, 163, 38), Icon::Save);
    gui_saveLabel2 = addLabel(this, "gui_saveLabel2", QString(), onTabPage(215, 211, 227, 20), 12, true);
    addLabel(this, "Label2", tr("Bank content (double click to select)"), onTabPage(454, 125, 181, 23), 10);
    addSeparator(this, "Separator4", onTabPage(454, 148, 181, 1));
    gui_listProg = addProgramList(this, "gui_listProg", onTabPage(454, 160, 181, 165));
    gui_performProgExtract =
        addButton(this, "gui_performProgExtract", tr("Go!"), onTabPage(647, 201, 64, 39), Icon::FindReplace);
    reset();

    connect(gui_loadBankExt, &QPushButton::clicked, this, &ExtractorTab::gui_loadBankExt_Action);
    // Only a double click on a row is reported: one over no row chooses nothing.
    connect(gui_listProg, &QListWidget::itemDoubleClicked, this, &ExtractorTab::gui_listProg_DoubleClick);
    connect(gui_saveProgExt, &QPushButton::clicked, this, &ExtractorTab::gui_saveProgExt_Action);
    connect(gui_performProgExtract, &QPushButton::clicked, this, &ExtractorTab::gui_performProgExtract_Action);
}

void ExtractorTab::reset() {
    gui_loadLabel2->clear();
    gui_saveLabel2->clear();
    gui_saveProgExt->setEnabled(false);
    gui_performProgExtract->setEnabled(false);
    gui_listProg->clear();
    gui_listProg->setEnabled(false);
    // A row number means something only for the bank it was chosen in, so it is dropped together
    // with the list.
    chosenRow_.reset();
}

void ExtractorTab::gui_loadBankExt_Action() {
    const auto loaded = window_.caricaBank(gui_loadLabel2, tr("You haven't selected anything."), true);
    if (!loaded) return;
    pickedBank_ = loaded->source;
    programCount_ = window_.leggiBank(gui_listProg, *loaded);
}

void ExtractorTab::gui_listProg_DoubleClick(QListWidgetItem* item) {
    const int row = gui_listProg->row(item);
    // Valid rows run from 0 to programCount_ - 1: with 12 programs, row 11 passes and row 12 is
    // refused. QListWidget::row gives -1 for an item it does not hold.
    if (row < 0 || row >= programCount_) return;
    gui_saveProgExt->setEnabled(true);
    // Locks the choice: a disabled list takes no further double click.
    gui_listProg->setEnabled(false);
    window_.app().rigaPatch = row;
    chosenRow_ = row;
}

void ExtractorTab::gui_saveProgExt_Action() {
    App& app = window_.app();
    // A cancelled dialog keeps the destination chosen before, if any.
    const OptionalPath chosen = window_.askSysExDestination();
    if (!chosen) return;
    app.bancoInScrittura = chosen;
    showFileName(gui_saveLabel2, *chosen);
    gui_performProgExtract->setEnabled(true);
    // Gets both the picked file and the one being read, as the two are kept separately. It comes
    // after the label and the button are set.
    window_.refuseOverwritingSource(*chosen, pickedBank_, app.bancoInLettura);
}

void ExtractorTab::gui_performProgExtract_Action() {
    App& app = window_.app();
    // Each of the three optionals is dereferenced below, so all must be set.
    if (!chosenRow_ || !app.bancoInLettura || !app.bancoInScrittura) return;
    // The cast cannot wrap, because the double click handler stores no negative row.
    const auto row = static_cast<std::size_t>(*chosenRow_);
    const tools::Outcome outcome =
        tools::extractProgramFile(*app.bancoInLettura, app.offset_start[row], app.offset_end[row], *app.bancoInScrittura,
                          [](std::int64_t position) { qCDebug(extractTrace) << position; });
    window_.showMessage(outcome);
    window_.GUI_reset();
}

}  // namespace orbelune::ui
