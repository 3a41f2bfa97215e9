// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace orbelune::ui {

// Tab 2: a copy of a bank in which every program carries another bank letter and channel.
class BankChangerTab : public QWidget {
    Q_OBJECT
public:
    explicit BankChangerTab(QWidget* parent = nullptr);

    void reset();

    QComboBox* bankPopup() const { return gui_saveBank1; }

private:
    QPushButton* gui_loadBanco;
    QLabel* gui_loadLabel1;
    QPushButton* gui_saveBanco;
    QLabel* gui_saveLabel1;
    QLabel* gui_loadBank1;
    QComboBox* gui_saveBank1;
    QPushButton* gui_performBankChange;
};

}  // namespace orbelune::ui
