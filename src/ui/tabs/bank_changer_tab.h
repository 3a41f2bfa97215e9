// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

namespace orbelune::ui {

class MainWindow;

// Tab 2: a copy of a bank in which every program carries another bank letter
// and channel. Three steps: load, destination, "Go!".
class BankChangerTab : public QWidget {
    Q_OBJECT
public:
    explicit BankChangerTab(MainWindow& window);

    void reset();

    QComboBox* bankPopup() const { return gui_saveBank1; }

private:
    void gui_loadBanco_Action();
    void gui_saveBanco_Action();
    void gui_performBankChange_Action();

    MainWindow& window_;
    // The file the user picked; bancoInLettura names its repaired copy when it was padded.
    std::filesystem::path pickedBank_;

    QPushButton* gui_loadBanco;
    QLabel* gui_loadLabel1;
    QPushButton* gui_saveBanco;
    QLabel* gui_saveLabel1;
    QLabel* gui_loadBank1;
    QComboBox* gui_saveBank1;
    QPushButton* gui_performBankChange;
};

}  // namespace orbelune::ui
