// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "sysex/file_check.h"

namespace orbelune::ui {

class MainWindow;

// Tab 1: a copy of a program file with another bank letter, number and channel.
// Four steps, each enabling the next: load, destination, number, "Go!".
class ProgramChangerTab : public QWidget {
    Q_OBJECT
public:
    explicit ProgramChangerTab(MainWindow& window);

    // This tab's share of GUI_reset.
    void reset();

    QComboBox* bankPopup() const { return gui_saveBank; }

    // The load after its dialog: the file taken in, its header shown.
    // checked: the file's check when it was read already.
    void load(const std::filesystem::path& file, std::optional<sysex::FileCheck> checked = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gui_loadProg_Action();
    void caricaProg();
    void gui_saveProg_Action();
    bool gui_saveNumber_KeyDown(int key);
    void gui_performProgChange_Action();

    MainWindow& window_;
    // The file the user picked; fileInLettura names its repaired copy when it was padded.
    std::filesystem::path pickedSource_;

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
