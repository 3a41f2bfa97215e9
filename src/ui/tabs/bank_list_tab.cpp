// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_list_tab.h"

#include "tools/bank_list.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/path_text.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

// Turns a loaded bank into a list of program names and writes that list out in one of three
// formats. Both ways of loading, by dialog or from a given path, end in list(), which remembers
// the source file, fills the list and unlocks the exports. The three export buttons differ only in
// the texts, the exporter function and the open flag they hand to exportListing. The names
// themselves are not kept here: they are read from nomiPatch in the shared App state at export
// time.
BankListTab::BankListTab(MainWindow& window) : window_(window) {
    gui_loadBankList =
        addButton(this, "gui_loadBankList", tr("Load BANK"), onTabPage(40, 151, 163, 38), std::nullopt);
    gui_loadLabel4 = addLabel(this, "gui_loadLabel4", QString(), onTabPage(215, 160, 227, 20), 12, true);
    addLabel(this, "Label4", tr("Bank content"), onTabPage(454, 125, 142, 23), 10);
    addSeparator(this, "Separator6", onTabPage(454, 148, 181, 1));
    gui_listProg2 = addProgramList(this, "gui_listProg2", onTabPage(454, 160, 181, 165));
    gui_createCSV = addButton(this, "gui_createCSV", tr("Create CSV"), onTabPage(40, 235, 163, 39), std::nullopt);
    gui_createCSV->setToolTip(tr("Creates an editable CSV file"));
    gui_createHTML =
        addButton(this, "gui_createHTML", tr("Create HTML"), onTabPage(40, 286, 163, 39), std::nullopt);
    gui_createXLS = addButton(this, "gui_createXLS", tr("Create XLS"), onTabPage(215, 286, 163, 39), std::nullopt);
    // Must follow the creation of the widgets, since reset() dereferences their pointers, and
    // comes before the connections, so clearing the list here calls no handler.
    reset();

    connect(gui_loadBankList, &QPushButton::clicked, this, &BankListTab::gui_loadBankList_Action);
    connect(gui_listProg2, &QListWidget::itemSelectionChanged, this, &BankListTab::gui_listProg2_Change);
    connect(gui_createCSV, &QPushButton::clicked, this, &BankListTab::gui_createCSV_Action);
    connect(gui_createHTML, &QPushButton::clicked, this, &BankListTab::gui_createHTML_Action);
    connect(gui_createXLS, &QPushButton::clicked, this, &BankListTab::gui_createXLS_Action);
}

void BankListTab::reset() {
    gui_loadLabel4->clear();
    gui_listProg2->clear();
    gui_listProg2->setEnabled(false);
    gui_createCSV->setEnabled(false);
    gui_createHTML->setEnabled(false);
    gui_createXLS->setEnabled(false);
}

void BankListTab::gui_loadBankList_Action() {
    list(window_.caricaBank(gui_loadLabel4, tr("You haven't selected anything"), false));
}

void BankListTab::load(const std::filesystem::path& file, std::optional<sysex::FileCheck> checked) {
    list(window_.loadBankFile(gui_loadLabel4, file, std::move(checked)));
}

void BankListTab::list(const std::optional<sysex::LoadedDump>& loaded) {
    if (!loaded) return;
    // Keeps the source path for the exporters, which take it as their third argument.
    pickedBank_ = loaded->source;
    // A count of zero leaves the export buttons as they were, so an empty bank does not unlock
    // them.
    if (window_.leggiBank(gui_listProg2, *loaded) == 0) return;
    gui_createCSV->setEnabled(true);
    gui_createHTML->setEnabled(true);
    gui_createXLS->setEnabled(true);
}

// clearSelection() raises the same signal again; the nested call finds nothing selected and stops
// there.
void BankListTab::gui_listProg2_Change() {
    // The list only shows the bank's names.
    if (!gui_listProg2->selectedItems().isEmpty()) gui_listProg2->clearSelection();
}

void BankListTab::gui_createCSV_Action() {
    // The last argument is false: the CSV file is written but not opened, unlike the HTML and XLS
    // ones.
    exportListing(tr("Save the listing as CSV"), tr("CSV file (*.csv)"), QStringLiteral("Bank_Content.csv"),
                  &tools::exportCsv, false);
}

void BankListTab::gui_createHTML_Action() {
    exportListing(tr("Save the listing as a web page"), tr("Web page (*.html *.htm)"),
                  QStringLiteral("Bank_Content.html"), &tools::exportHtml, true);
}

void BankListTab::gui_createXLS_Action() {
    exportListing(tr("Save the listing as an Excel worksheet"), tr("Excel worksheet (*.xls)"),
                  QStringLiteral("Bank_Content.xls"), &tools::exportXls, true);
}

void BankListTab::exportListing(const QString& title, const QString& filter, const QString& proposedName,
                                Exporter exporter, bool openAfterwards) {
    const OptionalPath destination = window_.prompts().saveFile(title, filter, proposedName);
    if (!destination) return;

    // The rows of the list are the names of nomiPatch, in bank order.
    const App& app = window_.app();
    // The row count decides how many names are copied: 12 rows take nomiPatch[0] to nomiPatch[11].
    // nomiPatch must hold at least that many entries.
    const auto count = static_cast<std::size_t>(gui_listProg2->count());
    const std::vector<std::string> names(app.nomiPatch.begin(), app.nomiPatch.begin() + count);
    const tools::Outcome outcome = exporter(names, *destination, pickedBank_);
    window_.showMessage(outcome);
    // A failed export leaves the listing loaded, so that the user can try again.
    if (!tools::succeeded(outcome)) return;
    // names and destination are local copies, so the reset cannot take away the path that is
    // opened next.
    window_.GUI_reset();
    if (openAfterwards) window_.desktop().openFile(*destination);
}

}  // namespace orbelune::ui
