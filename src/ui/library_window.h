// SPDX-License-Identifier: MIT
// The Library window: every program of the dumps added, searched by name,
// grouped by sound, renamed into copies, opened in the tab that fits.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "library/library.h"

namespace orbelune::ui {

class MainWindow;

class LibraryWindow : public QWidget {
    Q_OBJECT
public:
    enum Column { GroupColumn, NameColumn, BankColumn, NumberColumn, FileColumn, PositionColumn };

    LibraryWindow(MainWindow& window, std::filesystem::path libraryFile, QWidget* parent = nullptr);
    ~LibraryWindow() override;

    // Scans the folder off the GUI thread, with the progress bar and its
    // cancel button shown until it ends.
    void addFolder(const std::filesystem::path& folder);
    bool scanning() const { return scan_ != nullptr; }

    // The table filled again from the library: the search's programs, or
    // the duplicate groups.
    void refresh();

signals:
    void scanFinished();

private:
    void askForFolder();
    void finishScan(const library::AddReport& report);
    void showRows(const std::vector<library::ProgramRow>& rows, const std::vector<int>& groups);
    void nameEdited(QTableWidgetItem* item);
    void openRow(int row);
    library::Library* index();

    MainWindow& window_;
    std::filesystem::path libraryFile_;
    std::unique_ptr<library::Library> library_;
    std::vector<library::ProgramRow> rows_;
    bool filling_ = false;

    QLineEdit* searchField = nullptr;
    QPushButton* addFolderButton = nullptr;
    QPushButton* duplicatesButton = nullptr;
    QProgressBar* scanProgress = nullptr;
    QPushButton* cancelScanButton = nullptr;
    QTableWidget* programTable = nullptr;
    QLabel* statusLabel = nullptr;

    struct Scan;
    std::unique_ptr<Scan> scan_;
};

}  // namespace orbelune::ui
