// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "ui/program_list.h"

namespace orbelune::ui {

class MainWindow;

// Tab 4: every program of a bank into a file of its own, in a chosen folder.
// Load, destination folder, "Go!".
class BankSplitterTab : public QWidget {
    Q_OBJECT
public:
    explicit BankSplitterTab(MainWindow& window);

    void reset();

private:
    void gui_loadBankSplit_Action();
    void gui_listProg1_Change();
    void gui_setFolderSplit_Action();
    void gui_performBankSplit_Action();

    MainWindow& window_;

    QPushButton* gui_loadBankSplit;
    QLabel* gui_loadLabel3;
    QPushButton* gui_setFolderSplit;
    QLabel* gui_saveLabel3;
    ProgramList* gui_listProg1;
    QPushButton* gui_performBankSplit;
};

}  // namespace orbelune::ui
