// SPDX-License-Identifier: MIT
// The Library window: every program of the dumps added, searched by name,
// grouped by sound, renamed into copies, opened in the tab that fits. The
// table reads the library a page at a time, beside the window, so that a
// library of a million programs opens and answers at once.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "library/adding.h"
#include "library/library.h"
#include "library/search.h"
#include "model/bank_document.h"
#include "ui/audition.h"
#include "ui/background_job.h"
#include "ui/library_model.h"
#include "ui/parameter_panel.h"

namespace orbelune::ui {

class SetsPane;

class WindowServices;

class LibraryWindow : public QWidget {
    Q_OBJECT
public:
    using Column = LibraryModel::Column;
    static constexpr Column GroupColumn = LibraryModel::GroupColumn;
    static constexpr Column StarColumn = LibraryModel::StarColumn;
    static constexpr Column NameColumn = LibraryModel::NameColumn;
    static constexpr Column BankColumn = LibraryModel::BankColumn;
    static constexpr Column NumberColumn = LibraryModel::NumberColumn;
    static constexpr Column CategoryColumn = LibraryModel::CategoryColumn;
    static constexpr Column FileColumn = LibraryModel::FileColumn;
    static constexpr Column PositionColumn = LibraryModel::PositionColumn;
    // How long typing may pause before the search runs: none, since the
    // names' index answers a keystroke sooner than a pause would save, and
    // the reader runs only the newest search of those asked meanwhile.
    static constexpr int kSearchPauseMs = 0;

    LibraryWindow(const WindowServices& services, std::filesystem::path libraryFile, QWidget* parent = nullptr);
    ~LibraryWindow() override;

    // Scans the folder off the GUI thread, with the progress bar and its
    // cancel button shown until it ends, then checks the library there.
    void addFolder(const std::filesystem::path& folder);
    bool scanning() const { return scan_->running(); }

    // The table shown again from the library: the search's programs, or the
    // duplicate groups, with the search text applied to both.
    void refresh();
    LibraryModel* model() const { return model_; }
    ParameterPanel* parameters() const { return parameterPanel; }

signals:
    void scanFinished();

protected:
    // Its size, columns and panes are kept for the next time it opens.
    void hideEvent(QHideEvent* event) override;

private:
    void rememberLayout() const;
    void restoreLayout();
    void askForFolder();
    void finishScan(const library::AddReport& report);
    void renameAsked(const library::ProgramRow& program, const QString& name);
    void openRow(int row);
    // The selected program's sound in the side pane, or what two selected
    // programs differ in.
    void showSelectedSound();
    // The selected rows' programs, in the order shown, read from their files;
    // rows whose file changed are left out and said. A bank's worth and one
    // more at most, so that a caller can say the selection held more.
    std::vector<model::Slot> selectedPrograms();
    void openSelectedInBankEditor();
    // The program of the row at the cursor to the synth's edit buffer, on
    // the Synth window's channel, through the session every window shares.
    void auditionCurrent();
    // The programs nearest the sound of the row at the cursor, in a window
    // of their own.
    void showSoundsLikeCurrent();
    // The search's near duplicates, in a window of their own.
    void showNearDuplicates();
    // The star of the sound at the cursor on or off, at once in the library;
    // undoMarks() takes back the last marks changed here.
    void toggleFavourite();
    void undoMarks();
    // The tags and note of the one program selected, in the side pane;
    // their edits, made at once in the library.
    void showMarksOf(const std::optional<library::ProgramRow>& program);
    void changeTagsAndNote();
    // A connection that only reads, for the marks shown: the window's own
    // is opened only to change something.
    library::Library* marksReader();
    void exportSelectedNames();
    library::Library* index();

    const WindowServices& services_;
    std::filesystem::path libraryFile_;
    std::unique_ptr<library::Library> library_;
    LibraryModel* model_ = nullptr;
    QTimer* searchPause_ = nullptr;

    QLineEdit* searchField = nullptr;
    QComboBox* categoryFilter = nullptr;
    QPushButton* addFolderButton = nullptr;
    QPushButton* duplicatesButton = nullptr;
    QPushButton* nearDuplicatesButton = nullptr;
    QPushButton* openInEditorButton = nullptr;
    QPushButton* exportNamesButton = nullptr;
    QProgressBar* scanProgress = nullptr;
    QPushButton* cancelScanButton = nullptr;
    QTableView* programTable = nullptr;
    QSplitter* sides = nullptr;
    // The selected sound (parameters, tags, note) and the sets, as tabs.
    QTabWidget* sidePane = nullptr;
    SetsPane* setsPane = nullptr;
    ParameterPanel* parameterPanel = nullptr;
    QLabel* statusLabel = nullptr;
    // Shown while the last check after an add found the library damaged.
    QLabel* damageLabel = nullptr;
    QLabel* countLabel = nullptr;
    QCheckBox* showHidden = nullptr;
    QCheckBox* favouritesOnly = nullptr;
    QLineEdit* tagFilter = nullptr;
    QLineEdit* tagsField = nullptr;
    QLineEdit* noteField = nullptr;
    QCheckBox* auditionOnSelect = nullptr;

    BackgroundJob* scan_ = nullptr;
    Audition* audition_ = nullptr;
    // The marks each change here replaced, the last on top, with the name
    // the change was said of.
    struct MarksBefore {
        std::uint64_t sound;
        library::SoundMarks marks;
        QString name;
    };
    std::vector<MarksBefore> marksUndo_;
    bool atLastRows_ = false;
    std::optional<library::ProgramRow> marksShown_;
    std::unique_ptr<library::Library> marksReader_;
};

}  // namespace orbelune::ui
