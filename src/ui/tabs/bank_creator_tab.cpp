// SPDX-License-Identifier: MIT
#include "ui/tabs/bank_creator_tab.h"

#include <algorithm>
#include <span>

#include "sysex/load_rules.h"
#include "tools/bank_creator.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/path_text.h"
#include "ui/tab_panel.h"

namespace orbelune::ui {

// Down keeps the moved entry in view, six rows below the top of the list.
constexpr int kRowsAboveAfterDown = 6;

// Every widget must exist before reset() runs, since it clears and disables them. reset() also
// reads the collection through updateListButtons, so the window's App has to be usable before this
// tab is built.
BankCreatorTab::BankCreatorTab(MainWindow& window) : window_(window) {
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
    gui_listProg3 = addFileDropList(this, "gui_listProg3", onTabPage(454, 161, 181, 165));
    gui_listProg3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gui_performBankCreation =
        addButton(this, "gui_performBankCreation", tr("Go!"), onTabPage(647, 201, 64, 39), Icon::FindReplace);
    gui_progNumber = addLabel(this, "gui_progNumber", QString(), onTabPage(647, 305, 64, 20), 11);
    reset();

    connect(gui_progAdd, &QPushButton::clicked, this, &BankCreatorTab::gui_progAdd_Action);
    connect(gui_listProg3, &FileDropList::filesDropped, this, &BankCreatorTab::gui_listProg3_DropObject);
    // A mouse click only: choosing a row with the keyboard remembers nothing.
    connect(gui_listProg3, &QListWidget::itemClicked, this, &BankCreatorTab::gui_listProg3_CellClick);
    connect(gui_progRemove, &QPushButton::clicked, this, &BankCreatorTab::gui_progRemove_Action);
    connect(gui_progUp, &QPushButton::clicked, this, &BankCreatorTab::gui_progUp_Action);
    connect(gui_progDown, &QPushButton::clicked, this, &BankCreatorTab::gui_progDown_Action);
    connect(gui_saveCreatedBank, &QPushButton::clicked, this, &BankCreatorTab::gui_saveCreatedBank_Action);
    connect(gui_performBankCreation, &QPushButton::clicked, this, &BankCreatorTab::gui_performBankCreation_Action);
}

void BankCreatorTab::reset() {
    gui_listProg3->clear();
    gui_saveLabel4->clear();
    gui_saveCreatedBank->setEnabled(false);
    gui_saveBank2->setEnabled(false);
    gui_performBankCreation->setEnabled(false);
    // Forgotten before updateListButtons runs: without a remembered row, Remove, Up and Down go
    // disabled whatever the collection holds.
    rememberedRow_.reset();
    destination_.reset();
    updateListButtons();
}

// All checks come before the first change, so a refusal leaves the collection and the list as they
// were. On success both grow by one entry at the end, which keeps row n of the list standing for
// element n of the collection; the other methods index by that rule.
bool BankCreatorTab::collect(const std::filesystem::path& file) {
    const sysex::LoadedDump loaded = sysex::loadDump(file, sysex::DumpUse::Collection, window_.app().repairFolder);
    if (loaded.refusal) {
        window_.showMessage(*loaded.refusal);
        return false;
    }
    // The span presents this one file as a list of one, so the same test serves here and in
    // gui_saveCreatedBank_Action, which passes the whole collection. Between them they keep the
    // destination out of the sources, whichever is chosen first.
    if (destination_ && tools::destinationIsCollected(*destination_, std::span(&file, 1))) {
        window_.showMessage(tools::collectedFileRefusal());
        return false;
    }
    std::vector<std::filesystem::path>& collection = window_.app().percorsiProg;
    // Tested before the append, so this method can fill the collection to exactly kRecordsPerBank
    // and refuses the next file.
    if (collection.size() >= model::kRecordsPerBank) {
        window_.showMessage(tools::tooManyPrograms());
        return false;
    }
    collection.push_back(file);
    gui_listProg3->addItem(fileNameOf(file));
    window_.enableResetButton();
    updateListButtons();
    return true;
}

void BankCreatorTab::gui_progAdd_Action() {
    // A refusal here keeps the collection as it is: only a reset empties it.
    const OptionalPath file = window_.prompts().openFile(tr("Select a SysEx file"), window_.sysExFilter());
    if (!file) {
        window_.showMessage(tr("Operation aborted"), tr("You haven't selected anything."), 2);
        return;
    }
    if (collect(*file)) gui_saveCreatedBank->setEnabled(true);
}

void BankCreatorTab::gui_listProg3_DropObject(const std::vector<std::filesystem::path>& items) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path can't be examined,
    // and such an item goes on to collect(). front() requires that the signal carries at least one
    // item.
    if (std::filesystem::is_directory(items.front(), error)) {
        window_.showMessage(tr("Error"), tr("Sorry, you can't drop folders."), 3);
        window_.GUI_reset();
        return;
    }
    gui_saveCreatedBank->setEnabled(true);
    // The first refused item ends the drop; the files before it stay.
    for (const std::filesystem::path& item : items) {
        if (!collect(item)) return;
    }
}

void BankCreatorTab::gui_listProg3_CellClick(QListWidgetItem* item) {
    const int row = gui_listProg3->row(item);
    if (row < 0) return;
    // Rows count from 0 here and in rigaPatch, but from 1 in the label: row 0 reads "Nr. 1".
    rememberedRow_ = row;
    window_.app().rigaPatch = row;
    gui_progNumber->setText(QStringLiteral("Nr. %1").arg(row + 1));
    updateListButtons();
}

// The range is checked afresh each time because a removal shrinks the collection while the
// remembered row stays. With three entries and row 2 remembered, one removal leaves two entries,
// and the row no longer counts.
bool BankCreatorTab::rowIsRemembered() const {
    return rememberedRow_ && *rememberedRow_ >= 0 &&
           *rememberedRow_ < static_cast<int>(window_.app().percorsiProg.size());
}

// Call this after a change to the collection or to the remembered row. With three entries, row 0
// allows Remove and Down, row 2 allows Remove and Up; a single entry allows Remove alone.
void BankCreatorTab::updateListButtons() {
    const int count = static_cast<int>(window_.app().percorsiProg.size());
    const bool remembered = rowIsRemembered();
    gui_progRemove->setEnabled(remembered);
    gui_progUp->setEnabled(remembered && *rememberedRow_ > 0);
    gui_progDown->setEnabled(remembered && *rememberedRow_ < count - 1);
}

// Clearing deletes the items and the selection with them, so item pointers held from before are
// invalid and a caller that wants a current row must set it again.
void BankCreatorTab::rebuildList() {
    gui_listProg3->clear();
    for (const std::filesystem::path& file : window_.app().percorsiProg) gui_listProg3->addItem(fileNameOf(file));
}

void BankCreatorTab::gui_progRemove_Action() {
    if (!rowIsRemembered()) return;
    std::vector<std::filesystem::path>& collection = window_.app().percorsiProg;
    // The guard above matters here: erasing at or past the end would be undefined behaviour.
    collection.erase(collection.begin() + *rememberedRow_);
    rebuildList();
    if (collection.empty()) {
        gui_saveCreatedBank->setEnabled(false);
        gui_saveLabel4->clear();
    }
    // The remembered position stays: a further press removes the entry that followed.
    updateListButtons();
}

// The caller must have checked that a row is remembered and that the neighbour exists, as nothing
// here does. Step -1 from row 2 swaps elements 2 and 1 and remembers row 1, so repeated presses
// carry the same entry along.
void BankCreatorTab::move(int step) {
    std::vector<std::filesystem::path>& collection = window_.app().percorsiProg;
    const int from = *rememberedRow_;
    const int to = from + step;
    std::swap(collection[static_cast<std::size_t>(from)], collection[static_cast<std::size_t>(to)]);
    rebuildList();
    // Restores the highlight lost in the rebuild. Setting the row from code sends no itemClicked,
    // so the remembered row and rigaPatch are updated by hand below.
    gui_listProg3->setCurrentRow(to);
    rememberedRow_ = to;
    window_.app().rigaPatch = to;
    updateListButtons();
}

void BankCreatorTab::gui_progUp_Action() {
    if (!rowIsRemembered() || *rememberedRow_ == 0) return;
    move(-1);
}

void BankCreatorTab::gui_progDown_Action() {
    if (!rowIsRemembered() || *rememberedRow_ >= static_cast<int>(window_.app().percorsiProg.size()) - 1) return;
    move(+1);
    // An entry moved to row 9 puts row 3 at the top; one moved to row 4 would give -2, which max
    // turns into 0.
    const int top = std::max(0, *rememberedRow_ - kRowsAboveAfterDown);
    gui_listProg3->scrollToItem(gui_listProg3->item(top), QAbstractItemView::PositionAtTop);
}

void BankCreatorTab::gui_saveCreatedBank_Action() {
    // A cancelled dialog keeps the destination chosen before, if any.
    const OptionalPath chosen = window_.askSysExDestination();
    if (!chosen) return;
    // Checked before destination_ is assigned, so a refused choice leaves an earlier destination
    // in force.
    if (tools::destinationIsCollected(*chosen, window_.app().percorsiProg)) {
        window_.showMessage(tools::collectedFileRefusal());
        return;
    }
    destination_ = chosen;
    showFileName(gui_saveLabel4, *chosen);
    gui_saveBank2->setEnabled(true);
    gui_performBankCreation->setEnabled(true);
}

void BankCreatorTab::gui_performBankCreation_Action() {
    App& app = window_.app();
    const std::uint8_t bank = model::bankByteForLetter(gui_saveBank2->currentText().toStdString()).value_or(0);
    if (!destination_) return;
    // The assembly and its message come before the reset because reset() drops destination_, and
    // the window empties the collection ahead of it. The reset follows whatever the outcome was.
    window_.showMessage(tools::assembleBank(app.percorsiProg, bank, app.CanaleMIDI, *destination_));
    window_.GUI_reset();
}

}  // namespace orbelune::ui
