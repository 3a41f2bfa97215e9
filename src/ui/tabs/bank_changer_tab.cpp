// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_changer_tab.h"

#include "ui/controls.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

BankChangerTab::BankChangerTab(QWidget* parent) : QWidget(parent) {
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
}

void BankChangerTab::reset() {
    gui_loadLabel1->clear();
    gui_saveLabel1->clear();
    gui_loadBank1->clear();
    gui_saveBanco->setEnabled(false);
    gui_saveBank1->setEnabled(false);
    gui_performBankChange->setEnabled(false);
}

}  // namespace orbelune::ui
