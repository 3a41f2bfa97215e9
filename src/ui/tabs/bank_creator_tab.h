// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <vector>

#include "ui/program_list.h"

namespace orbelune::ui {

class MainWindow;

// Tab 6: a bank assembled from program files that the user collects, by the
// add button or by dropping them on the list, and puts in order.
class BankCreatorTab : public QWidget {
    Q_OBJECT
public:
    explicit BankCreatorTab(MainWindow& window);

    // The list and the destination side; the collection itself is emptied by
    // the window first. Remove, Up and Down end disabled: nothing is left to act on.
    void reset();

    QComboBox* bankPopup() const { return gui_saveBank2; }

private:
    void gui_progAdd_Action();
    void gui_listProg3_DropObject(const std::vector<std::filesystem::path>& items);
    void gui_listProg3_CellClick(QListWidgetItem* item);
    void gui_progRemove_Action();
    void gui_progUp_Action();
    void gui_progDown_Action();
    void gui_saveCreatedBank_Action();
    void gui_performBankCreation_Action();

    // Takes in one program file as the add button and the drop do; false,
    // after its message, when the file is refused.
    bool collect(const std::filesystem::path& file);
    void rebuildList();
    // Swaps the remembered entry with its neighbour (-1 above, +1 below) and follows it.
    void move(int step);
    bool rowIsRemembered() const;
    // Remove, Up and Down are enabled exactly when a press would act.
    void updateListButtons();

    MainWindow& window_;
    // The row last clicked in this list; rigaPatch is shared with the
    // SysEx-tractor, so the list's own buttons never rely on it.
    std::optional<int> rememberedRow_;
    // This tab's destination, kept apart from the other tabs' destinations,
    // since choosing it does not reset them.
    std::optional<std::filesystem::path> destination_;

    QPushButton* gui_saveCreatedBank;
    QLabel* gui_saveLabel4;
    QComboBox* gui_saveBank2;
    QPushButton* gui_progUp;
    QPushButton* gui_progAdd;
    QPushButton* gui_progRemove;
    QPushButton* gui_progDown;
    FileDropList* gui_listProg3;
    QPushButton* gui_performBankCreation;
    QLabel* gui_progNumber;
};

}  // namespace orbelune::ui
