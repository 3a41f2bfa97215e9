// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "ui/program_list.h"

namespace orbelune::ui {

// Tab 3, the SysEx-tractor: one program out of a bank into a program file.
class ExtractorTab : public QWidget {
    Q_OBJECT
public:
    explicit ExtractorTab(QWidget* parent = nullptr);

    void reset();

private:
    QPushButton* gui_loadBankExt;
    QLabel* gui_loadLabel2;
    QPushButton* gui_saveProgExt;
    QLabel* gui_saveLabel2;
    ProgramList* gui_listProg;
    QPushButton* gui_performProgExtract;
};

}  // namespace orbelune::ui
