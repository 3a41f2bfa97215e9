// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_creator_tab.h"

#include "ui/controls.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

BankCreatorTab::BankCreatorTab(QWidget* parent) : QWidget(parent) {
    gui_saveCreatedBank =
        addButton(this, "gui_saveCreatedBank", tr("Set destination"), onTabPage(40, 202, 163, 38), Icon::Save);
    gui_saveLabel4 = addLabel(this, "gui_saveLabel4", QString(), onTabPage(215, 211, 186, 20), 12, true);
    addLabel(this, "Label5", tr("Bank"), onTabPage(40, 252, 35, 20), 10);
    addSeparator(this, "Separator7", onTabPage(40, 270, 82, 2));
    gui_saveBank2 = addBankPopup(this, "gui_saveBank2", onTabPage(40, 270, 80, 39));
    gui_progUp = addIconButton(this, "gui_progUp", onTabPage(410, 160, 32, 32), Icon::Up);
    gui_progAdd = addIconButton(this, "gui_progAdd", onTabPage(410, 201, 32, 32), Icon::Add);
    gui_progRemove = addIconButton(this, "gui_progRemove", onTabPage(410, 252, 32, 32), Icon::Remove);
    gui_progDown = addIconButton(this, "gui_progDown", onTabPage(410, 296, 32, 32), Icon::Down);
    addLabel(this, "Label6", tr("Bank content (drag'n'drop)"), onTabPage(454, 125, 181, 23), 10);
    addSeparator(this, "Separator8", onTabPage(454, 148, 181, 1));
    gui_listProg3 = addProgramList(this, "gui_listProg3", onTabPage(454, 161, 181, 165));
    gui_listProg3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gui_performBankCreation =
        addButton(this, "gui_performBankCreation", tr("Go!"), onTabPage(647, 201, 64, 39), Icon::FindReplace);
    gui_progNumber = addLabel(this, "gui_progNumber", QString(), onTabPage(647, 305, 64, 20), 11);

    // Idle state of the controls that the reset leaves alone.
    gui_progUp->setEnabled(false);
    gui_progRemove->setEnabled(false);
    gui_progDown->setEnabled(false);
    reset();
}

void BankCreatorTab::reset() {
    gui_listProg3->clear();
    gui_saveLabel4->clear();
    gui_saveCreatedBank->setEnabled(false);
    gui_saveBank2->setEnabled(false);
    gui_performBankCreation->setEnabled(false);
}

}  // namespace orbelune::ui
