// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "ui/program_list.h"

namespace orbelune::ui {

// Tab 4: every program of a bank into a file of its own.
class BankSplitterTab : public QWidget {
    Q_OBJECT
public:
    explicit BankSplitterTab(QWidget* parent = nullptr);

    void reset();

private:
    QPushButton* gui_loadBankSplit;
    QLabel* gui_loadLabel3;
    QPushButton* gui_setFolderSplit;
    QLabel* gui_saveLabel3;
    ProgramList* gui_listProg1;
    QPushButton* gui_performBankSplit;
};

}  // namespace orbelune::ui
