// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace orbelune::ui {

// Tab 1: a copy of a program file with another bank letter, number and channel.
class ProgramChangerTab : public QWidget {
    Q_OBJECT
public:
    explicit ProgramChangerTab(QWidget* parent = nullptr);

    // This tab's share of GUI_reset.
    void reset();

    QComboBox* bankPopup() const { return gui_saveBank; }

private:
    QPushButton* gui_loadProg;
    QLabel* gui_loadLabel;
    QPushButton* gui_saveProg;
    QLabel* gui_saveLabel;
    QLabel* gui_loadedBank;
    QLabel* gui_loadedNumber;
    QComboBox* gui_saveBank;
    QLineEdit* gui_saveNumber;
    QPushButton* gui_performProgChange;
};

}  // namespace orbelune::ui
