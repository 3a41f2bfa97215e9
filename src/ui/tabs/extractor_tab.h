// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "ui/program_list.h"

namespace orbelune::ui {

class MainWindow;

// Tab 3, the SysEx-tractor: one program out of a bank into a program file.
// Load, choose a program by double click, destination, "Go!".
class ExtractorTab : public QWidget {
    Q_OBJECT
public:
    explicit ExtractorTab(MainWindow& window);

    void reset();

private:
    void gui_loadBankExt_Action();
    void gui_listProg_DoubleClick(QListWidgetItem* item);
    void gui_saveProgExt_Action();
    void gui_performProgExtract_Action();

    MainWindow& window_;
    std::filesystem::path pickedBank_;
    int programCount_ = 0;
    // The row double-clicked in this tab's list since its last load. rigaPatch
    // is shared with the Bank Creator, so the extraction never relies on it.
    std::optional<int> chosenRow_;

    QPushButton* gui_loadBankExt;
    QLabel* gui_loadLabel2;
    QPushButton* gui_saveProgExt;
    QLabel* gui_saveLabel2;
    ProgramList* gui_listProg;
    QPushButton* gui_performProgExtract;
};

}  // namespace orbelune::ui
