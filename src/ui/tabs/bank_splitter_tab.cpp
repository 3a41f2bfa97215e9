// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_splitter_tab.h"

#include "ui/controls.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

BankSplitterTab::BankSplitterTab(QWidget* parent) : QWidget(parent) {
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
}

void BankSplitterTab::reset() {
    gui_loadLabel3->clear();
    gui_saveLabel3->clear();
    gui_setFolderSplit->setEnabled(false);
    gui_performBankSplit->setEnabled(false);
    gui_listProg1->clear();
    gui_listProg1->setEnabled(false);
}

}  // namespace orbelune::ui
