// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "ui/program_list.h"

namespace orbelune::ui {

// Tab 6: a bank assembled from program files that the user collects and orders.
class BankCreatorTab : public QWidget {
    Q_OBJECT
public:
    explicit BankCreatorTab(QWidget* parent = nullptr);

    // The list and the destination side; the collection itself is emptied by the window.
    void reset();

    QComboBox* bankPopup() const { return gui_saveBank2; }

private:
    QPushButton* gui_saveCreatedBank;
    QLabel* gui_saveLabel4;
    QComboBox* gui_saveBank2;
    QPushButton* gui_progUp;
    QPushButton* gui_progAdd;
    QPushButton* gui_progRemove;
    QPushButton* gui_progDown;
    ProgramList* gui_listProg3;
    QPushButton* gui_performBankCreation;
    QLabel* gui_progNumber;
};

}  // namespace orbelune::ui
