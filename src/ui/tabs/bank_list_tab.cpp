// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_list_tab.h"

#include "ui/controls.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

BankListTab::BankListTab(QWidget* parent) : QWidget(parent) {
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
    reset();
}

void BankListTab::reset() {
    gui_loadLabel4->clear();
    gui_listProg2->clear();
    gui_listProg2->setEnabled(false);
    gui_createCSV->setEnabled(false);
    gui_createHTML->setEnabled(false);
    gui_createXLS->setEnabled(false);
}

}  // namespace orbelune::ui
