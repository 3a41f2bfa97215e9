// SPDX-License-Identifier: MIT
#include "ui/library_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "library/renamed_copy.h"
#include "library/sqlite.h"
#include "ui/main_window.h"
#include "ui/path_text.h"

namespace orbelune::ui {

// The scan's own thread and what the window tells it.
struct LibraryWindow::Scan {
    std::atomic<bool> cancel = false;
    std::thread thread;
};

namespace {

QTableWidgetItem* cell(const QString& text, bool editable = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
    return item;
}

// Numbers sort as numbers.
QTableWidgetItem* numberCell(std::optional<int> value) {
    auto* item = cell(QString());
    if (value) item->setData(Qt::DisplayRole, *value);
    return item;
}

QString summaryOf(const library::AddReport& report) {
    return LibraryWindow::tr("%1 files indexed (%2 programs), %3 unchanged, %4 dropped, %5 refused")
        .arg(report.filesIndexed)
        .arg(report.programsIndexed)
        .arg(report.filesUnchanged)
        .arg(report.filesDropped)
        .arg(report.refused.size());
}

}  // namespace

LibraryWindow::LibraryWindow(MainWindow& window, std::filesystem::path libraryFile, QWidget* parent)
    : QWidget(parent, Qt::Window), window_(window), libraryFile_(std::move(libraryFile)) {
    setObjectName(QStringLiteral("libraryWindow"));
    setWindowTitle(tr("Orbelune Library"));
    resize(760, 480);

    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setPlaceholderText(tr("Search the names"));
    searchField->setClearButtonEnabled(true);
    addFolderButton = new QPushButton(tr("Add folder\u2026"), this);
    addFolderButton->setObjectName(QStringLiteral("addFolderButton"));
    duplicatesButton = new QPushButton(tr("Duplicates"), this);
    duplicatesButton->setObjectName(QStringLiteral("duplicatesButton"));
    duplicatesButton->setCheckable(true);
    scanProgress = new QProgressBar(this);
    scanProgress->setObjectName(QStringLiteral("scanProgress"));
    cancelScanButton = new QPushButton(tr("Cancel"), this);
    cancelScanButton->setObjectName(QStringLiteral("cancelScanButton"));
    scanProgress->hide();
    cancelScanButton->hide();

    programTable = new QTableWidget(0, 6, this);
    programTable->setObjectName(QStringLiteral("programTable"));
    programTable->setHorizontalHeaderLabels(
        {tr("Sound group"), tr("Name"), tr("Bank"), tr("Number"), tr("File"), tr("Position")});
    programTable->setColumnHidden(GroupColumn, true);
    programTable->setSortingEnabled(true);
    programTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click opens the file; a name is edited with F2 or a click on
    // the selected name.
    programTable->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    programTable->verticalHeader()->hide();
    programTable->horizontalHeader()->setStretchLastSection(false);
    programTable->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(searchField, 1);
    tools->addWidget(duplicatesButton);
    tools->addWidget(addFolderButton);
    auto* progress = new QHBoxLayout;
    progress->addWidget(scanProgress, 1);
    progress->addWidget(cancelScanButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(progress);
    layout->addWidget(programTable, 1);
    layout->addWidget(statusLabel);

    connect(searchField, &QLineEdit::textChanged, this, &LibraryWindow::refresh);
    connect(duplicatesButton, &QPushButton::toggled, this, &LibraryWindow::refresh);
    connect(addFolderButton, &QPushButton::clicked, this, &LibraryWindow::askForFolder);
    connect(cancelScanButton, &QPushButton::clicked, this, [this] {
        if (scan_) scan_->cancel = true;
    });
    connect(programTable, &QTableWidget::itemChanged, this, &LibraryWindow::nameEdited);
    connect(programTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRow(row); });
    refresh();
}

LibraryWindow::~LibraryWindow() {
    if (!scan_) return;
    scan_->cancel = true;
    scan_->thread.join();
}

library::Library* LibraryWindow::index() {
    if (library_) return library_.get();
    if (libraryFile_.empty()) {
        statusLabel->setText(tr("The library has no place: set HOME or XDG_DATA_HOME."));
        return nullptr;
    }
    try {
        library_ = std::make_unique<library::Library>(libraryFile_);
    } catch (const std::exception& error) {
        statusLabel->setText(tr("The library cannot be opened: %1").arg(QString::fromStdString(error.what())));
    }
    return library_.get();
}

void LibraryWindow::askForFolder() {
    const OptionalPath folder = window_.prompts().chooseFolder(tr("Add a folder to the library"));
    if (folder) addFolder(*folder);
}

void LibraryWindow::addFolder(const std::filesystem::path& folder) {
    if (scan_ || !index()) return;
    scan_ = std::make_unique<Scan>();
    scanProgress->setRange(0, 0);
    scanProgress->show();
    cancelScanButton->show();
    addFolderButton->setEnabled(false);
    statusLabel->setText(tr("Reading %1\u2026").arg(toText(folder)));
    // The scan has a connection of its own: SQLite's are not shared between threads.
    scan_->thread = std::thread([this, folder, file = libraryFile_, scan = scan_.get()] {
        library::AddReport report;
        try {
            library::Library library(file);
            report = library.add(
                {folder},
                [this](std::size_t done, std::size_t total) {
                    QMetaObject::invokeMethod(this, [this, done, total] {
                        scanProgress->setRange(0, static_cast<int>(total));
                        scanProgress->setValue(static_cast<int>(done));
                    });
                },
                &scan->cancel);
        } catch (const std::exception& error) {
            // Whatever went wrong beside the window is told in it.
            report.refused.emplace_back(file, error.what());
        }
        QMetaObject::invokeMethod(this, [this, report] { finishScan(report); });
    });
}

void LibraryWindow::finishScan(const library::AddReport& report) {
    scan_->thread.join();
    scan_.reset();
    scanProgress->hide();
    cancelScanButton->hide();
    addFolderButton->setEnabled(true);
    statusLabel->setText(report.cancelled ? tr("Cancelled: the library is as it was.") : summaryOf(report));
    refresh();
    emit scanFinished();
}

void LibraryWindow::refresh() {
    library::Library* library = index();
    if (!library) return;
    std::vector<library::ProgramRow> rows;
    std::vector<int> groups;
    try {
        if (duplicatesButton->isChecked()) {
            int group = 0;
            for (auto& members : library->duplicateGroups()) {
                ++group;
                for (auto& row : members) {
                    rows.push_back(std::move(row));
                    groups.push_back(group);
                }
            }
        } else {
            rows = library->find(searchField->text().toStdString());
        }
    } catch (const std::exception& error) {
        statusLabel->setText(tr("The library cannot be read: %1").arg(QString::fromStdString(error.what())));
        return;
    }
    showRows(rows, groups);
}

void LibraryWindow::showRows(const std::vector<library::ProgramRow>& rows, const std::vector<int>& groups) {
    filling_ = true;
    programTable->setSortingEnabled(false);
    programTable->clearContents();
    programTable->setRowCount(static_cast<int>(rows.size()));
    programTable->setColumnHidden(GroupColumn, groups.empty());
    rows_ = rows;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const library::ProgramRow& row = rows[static_cast<std::size_t>(r)];
        QTableWidgetItem* name = cell(QString::fromStdString(row.name), true);
        // Which program the row is, whatever the sorting.
        name->setData(Qt::UserRole, r);
        programTable->setItem(r, GroupColumn, numberCell(groups.empty() ? std::nullopt : std::optional(groups[static_cast<std::size_t>(r)])));
        programTable->setItem(r, NameColumn, name);
        programTable->setItem(r, BankColumn, cell(row.bank ? QString(QChar(*row.bank)) : QString()));
        programTable->setItem(r, NumberColumn, numberCell(row.number));
        programTable->setItem(r, FileColumn, cell(toText(row.file)));
        programTable->setItem(r, PositionColumn, numberCell(static_cast<int>(row.position) + 1));
        programTable->item(r, FileColumn)->setToolTip(toText(row.file));
    }
    programTable->setSortingEnabled(true);
    if (!groups.empty()) programTable->sortByColumn(GroupColumn, Qt::AscendingOrder);
    filling_ = false;
    if (!scan_ && statusLabel->text().isEmpty()) {
        statusLabel->setText(tr("%n program(s)", nullptr, static_cast<int>(rows.size())));
    }
}

void LibraryWindow::nameEdited(QTableWidgetItem* item) {
    if (filling_ || item->column() != NameColumn) return;
    const library::ProgramRow row = rows_.at(static_cast<std::size_t>(item->data(Qt::UserRole).toInt()));
    const std::string name = item->text().toStdString();
    // The table shows what the files hold: the new name goes into a copy.
    filling_ = true;
    item->setText(QString::fromStdString(row.name));
    filling_ = false;
    const QString proposed = QString::fromStdString(row.file.stem().string()) + QStringLiteral("-renamed.syx");
    const OptionalPath destination =
        window_.prompts().saveFile(tr("Write the renamed copy"), window_.sysExFilter(), proposed);
    if (!destination || !index()) return;
    tools::Outcome outcome;
    try {
        outcome = library::renameIntoCopy(*library_, row, name, *destination);
    } catch (const std::exception& error) {
        outcome = {"Error", error.what(), sysex::MessageKind::Error};
    }
    window_.showMessage(outcome);
    if (tools::succeeded(outcome)) refresh();
}

void LibraryWindow::openRow(int row) {
    const QTableWidgetItem* name = programTable->item(row, NameColumn);
    if (!name) return;
    const library::ProgramRow& program = rows_.at(static_cast<std::size_t>(name->data(Qt::UserRole).toInt()));
    window_.raise();
    window_.activateWindow();
    window_.openFile(program.file);
}

}  // namespace orbelune::ui
