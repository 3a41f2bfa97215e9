// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "ui/program_list.h"

namespace orbelune::ui {

// Tab 5: a bank's program names, and their export as CSV, HTML and XLS.
class BankListTab : public QWidget {
    Q_OBJECT
public:
    explicit BankListTab(QWidget* parent = nullptr);

    void reset();

private:
    QPushButton* gui_loadBankList;
    QLabel* gui_loadLabel4;
    ProgramList* gui_listProg2;
    QPushButton* gui_createCSV;
    QPushButton* gui_createHTML;
    QPushButton* gui_createXLS;
};

}  // namespace orbelune::ui
