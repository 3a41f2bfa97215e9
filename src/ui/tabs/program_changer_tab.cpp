// SPDX-License-Identifier: MIT
#include "ui/tabs/program_changer_tab.h"

#include "ui/controls.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

ProgramChangerTab::ProgramChangerTab(QWidget* parent) : QWidget(parent) {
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

}  // namespace orbelune::ui
