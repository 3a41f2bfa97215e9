// SPDX-License-Identifier: MIT
#include "ui/tabs/extractor_tab.h"

#include "ui/controls.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

ExtractorTab::ExtractorTab(QWidget* parent) : QWidget(parent) {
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
}

void ExtractorTab::reset() {
    gui_loadLabel2->clear();
    gui_saveLabel2->clear();
    gui_saveProgExt->setEnabled(false);
    gui_performProgExtract->setEnabled(false);
    gui_listProg->clear();
    gui_listProg->setEnabled(false);
}

}  // namespace orbelune::ui
