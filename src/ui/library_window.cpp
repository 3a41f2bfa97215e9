// SPDX-License-Identifier: MIT
#include "ui/library_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <algorithm>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "library/check.h"
#include "library/messages.h"
#include "library/program_of_row.h"
#include "library/renamed_copy.h"
#include "library/sqlite.h"
#include "model/parameters.h"
#include "tools/counted.h"
#include "ui/export_names_dialog.h"
#include "ui/library_audition.h"
#include "ui/marks_copy_warning.h"
#include "ui/near_duplicates_window.h"
#include "ui/similar_sounds_window.h"
#include "ui/name_text.h"
#include "ui/window_services.h"
#include "ui/path_text.h"
#include "ui/sets_pane.h"
#include "ui/window_settings.h"
#include "ui/program_clipboard.h"
#include "ui/synth_session.h"
#include "ui/synth_settings.h"

namespace orbelune::ui {

namespace {

// Puts the library window together: filters, the table over LibraryModel, the selected sound's
// parameters and marks, and the adding of folders. A filter change ends in refresh(), which turns
// the controls into one query for the model. Selection changes and model resets both run
// showSelectedSound. The model and the marks are read through connections of their own; index()
// opens the one that writes, when first needed, and a scan opens another on its thread. Added
// files, renamed copies and stars show after model_->refresh(). Changed marks are pushed to
// marksUndo_, from which undoMarks takes them back.
QString summaryOf(const library::AddReport& report) {
    return LibraryWindow::tr("%1 indexed (%2), %3 unchanged, %4 dropped, %5 refused")
        .arg(QString::fromStdString(tools::counted(report.filesIndexed, "file", "files")))
        .arg(QString::fromStdString(tools::counted(report.programsIndexed, "program", "programs")))
        .arg(report.filesUnchanged)
        .arg(report.filesDropped)
        .arg(report.refused.size());
}

// What the check after an add found, and what to do: a repair replaces the
// file this window has open, so Orbelune is quit first.
QString damageOf(const library::CheckReport& found) {
    // Needs at least one finding, since front() of an empty list is undefined; addFolder calls it
    // for a report that is not whole. With three findings the first is put in words and ", and 2
    // more" follows.
    QString what = QString::fromStdString(library::wordsOf(found.findings.front()));
    if (found.findings.size() > 1) what += LibraryWindow::tr(", and %1 more").arg(found.findings.size() - 1);
    return LibraryWindow::tr("The library is damaged: %1. Quit Orbelune and run 'orbelune-cli library check "
                             "--repair': it keeps the damaged file aside and makes the library again from what can "
                             "be read.")
        .arg(what);
}

}  // namespace

// The order counts: the widgets are made and filled first, then connected, and the first query
// runs last, when what refresh() reads is there.
LibraryWindow::LibraryWindow(const WindowServices& services, std::filesystem::path libraryFile, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), libraryFile_(std::move(libraryFile)),
      scan_(new BackgroundJob(this)) {
    setObjectName(QStringLiteral("libraryWindow"));
    setWindowTitle(tr("Orbelune Library"));

    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setPlaceholderText(tr("Search the names"));
    searchField->setClearButtonEnabled(true);
    categoryFilter = new QComboBox(this);
    categoryFilter->setObjectName(QStringLiteral("categoryFilter"));
    categoryFilter->setToolTip(tr("Only the programs of one category, as the synth's program screen shows it"));
    // -1 stands for no filter, as the categories count from 0; refresh() takes a negative value
    // for it.
    categoryFilter->addItem(tr("All categories"), -1);
    const std::vector<std::string> categories = model::categoryNames();
    // The item's data is the category's value, so refresh() need not know where the item stands in
    // the list.
    for (std::size_t value = 0; value < categories.size(); ++value) {
        categoryFilter->addItem(QString::fromStdString(categories[value]), static_cast<int>(value));
    }
    addFolderButton = new QPushButton(tr("Add folder\u2026"), this);
    addFolderButton->setObjectName(QStringLiteral("addFolderButton"));
    duplicatesButton = new QPushButton(tr("Duplicates"), this);
    duplicatesButton->setObjectName(QStringLiteral("duplicatesButton"));
    duplicatesButton->setCheckable(true);
    nearDuplicatesButton = new QPushButton(tr("Near duplicates\u2026"), this);
    nearDuplicatesButton->setObjectName(QStringLiteral("nearDuplicatesButton"));
    nearDuplicatesButton->setToolTip(tr("The programs of this search whose sounds are nearly the same, in groups"));
    exportNamesButton = new QPushButton(tr("Export names for DAW\u2026"), this);
    exportNamesButton->setObjectName(QStringLiteral("exportNamesButton"));
    exportNamesButton->setToolTip(tr("The selected programs' names, in the order shown, as one bank of a list a DAW reads"));
    openInEditorButton = new QPushButton(tr("Open in bank editor"), this);
    openInEditorButton->setObjectName(QStringLiteral("openInEditorButton"));
    openInEditorButton->setToolTip(tr("The selected programs, in the order shown, as a new bank (at most 128)"));
    tagFilter = new QLineEdit(this);
    tagFilter->setObjectName(QStringLiteral("tagFilter"));
    tagFilter->setPlaceholderText(tr("Tag"));
    tagFilter->setToolTip(tr("Only the sounds with this tag, in any case"));
    tagFilter->setClearButtonEnabled(true);
    favouritesOnly = new QCheckBox(tr("Favourites"), this);
    favouritesOnly->setObjectName(QStringLiteral("favouritesOnly"));
    favouritesOnly->setToolTip(tr("Only the sounds with a star"));
    showHidden = new QCheckBox(tr("Hidden sounds"), this);
    showHidden->setObjectName(QStringLiteral("showHidden"));
    showHidden->setToolTip(tr("Show the sounds hidden with 'orbelune-cli library mark --hide' too"));
    auditionOnSelect = new QCheckBox(tr("Audition on select"), this);
    auditionOnSelect->setObjectName(QStringLiteral("libraryAuditionOnSelect"));
    auditionOnSelect->setToolTip(tr("Send each program to the synth's edit buffer as the cursor moves to it "
                                    "(Space sends the one at the cursor)"));
    audition_ = new Audition(services_.synthSession(), this);
    scanProgress = new QProgressBar(this);
    scanProgress->setObjectName(QStringLiteral("scanProgress"));
    cancelScanButton = new QPushButton(tr("Cancel"), this);
    cancelScanButton->setObjectName(QStringLiteral("cancelScanButton"));
    // Shown by addFolder while a scan runs, and hidden again by finishScan.
    scanProgress->hide();
    cancelScanButton->hide();

    model_ = new LibraryModel(libraryFile_, this);
    programTable = new QTableView(this);
    programTable->setObjectName(QStringLiteral("programTable"));
    programTable->setModel(model_);
    programTable->setColumnHidden(GroupColumn, true);
    // Before setSortingEnabled, which sorts at once by the marked column: -1 gives the order by
    // place in LibraryModel::sort.
    programTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    programTable->setSortingEnabled(true);
    programTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows dragged onto a bank editor's slot are put in as programs.
    programTable->setDragEnabled(true);
    programTable->setDragDropMode(QAbstractItemView::DragOnly);
    // A double click opens the file; a name is edited with F2 or a click on
    // the selected name.
    programTable->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    programTable->verticalHeader()->hide();
    // Rows of one height, known without asking each row.
    programTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    programTable->horizontalHeader()->setStretchLastSection(false);
    programTable->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    // A view at its last rows stays there when the table's height changes
    // under it, as when rows read give the row header more digits and a
    // scroll bar appears across the table: else Ctrl+End's row goes out of
    // sight.
    QScrollBar* rows = programTable->verticalScrollBar();
    // value > 0 leaves out a table that fits without scrolling, where the value and the maximum
    // are both 0 and the view would count as at its end.
    connect(rows, &QScrollBar::valueChanged, this,
            [this, rows](int value) { atLastRows_ = value > 0 && value == rows->maximum(); });
    // At 500 of 500, the range growing to 520 moves the bar to 520; at 300 it stays where the user
    // left it.
    connect(rows, &QScrollBar::rangeChanged, this, [this, rows](int, int maximum) {
        if (atLastRows_) rows->setValue(maximum);
    });
    // A new query starts at its top: a mark left over from the old one would pull the view down as
    // rows come in.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { atLastRows_ = false; });
    parameterPanel = new ParameterPanel(this);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("countLabel"));
    // Single shot, and started again by each change of text, so the query runs once the typing has
    // paused for kSearchPauseMs.
    searchPause_ = new QTimer(this);
    searchPause_->setSingleShot(true);
    searchPause_->setInterval(kSearchPauseMs);

    auto* tools = new QHBoxLayout;
    tools->addWidget(searchField, 1);
    tools->addWidget(categoryFilter);
    tools->addWidget(duplicatesButton);
    tools->addWidget(nearDuplicatesButton);
    tools->addWidget(openInEditorButton);
    tools->addWidget(exportNamesButton);
    tools->addWidget(tagFilter);
    tools->addWidget(favouritesOnly);
    tools->addWidget(showHidden);
    tools->addWidget(auditionOnSelect);
    tools->addWidget(addFolderButton);
    auto* progress = new QHBoxLayout;
    progress->addWidget(scanProgress, 1);
    progress->addWidget(cancelScanButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(progress);
    sides = new QSplitter(Qt::Horizontal, this);
    sides->setObjectName(QStringLiteral("librarySplitter"));
    sides->addWidget(programTable);
    // The selected sound's tags and note, under its parameters.
    tagsField = new QLineEdit(this);
    tagsField->setObjectName(QStringLiteral("tagsField"));
    tagsField->setPlaceholderText(tr("Tags, separated by commas"));
    tagsField->setEnabled(false);
    noteField = new QLineEdit(this);
    noteField->setObjectName(QStringLiteral("noteField"));
    noteField->setPlaceholderText(tr("A note"));
    noteField->setEnabled(false);
    auto* marksBox = new QWidget(this);
    auto* marksForm = new QFormLayout(marksBox);
    marksForm->setContentsMargins(0, 0, 0, 0);
    marksForm->addRow(tr("Tags:"), tagsField);
    marksForm->addRow(tr("Note:"), noteField);
    auto* sound = new QWidget(this);
    auto* soundLayout = new QVBoxLayout(sound);
    soundLayout->setContentsMargins(0, 0, 0, 0);
    soundLayout->addWidget(parameterPanel, 1);
    soundLayout->addWidget(marksBox);
    // The pane gets functions rather than connections: the library is opened when one is first
    // called, and both connections can be null.
    setsPane = new SetsPane(
        services_, [this] { return marksReader(); }, [this] { return index(); }, [this] { return selectedPrograms(); },
        this);
    setsPane->setObjectName(QStringLiteral("setsPane"));
    sidePane = new QTabWidget(this);
    sidePane->setObjectName(QStringLiteral("sidePane"));
    sidePane->addTab(sound, tr("Sound"));
    sidePane->addTab(setsPane, tr("Sets"));
    sides->addWidget(sidePane);
    sides->setStretchFactor(0, 3);
    sides->setStretchFactor(1, 2);
    layout->addWidget(sides, 1);
    damageLabel = new QLabel(this);
    damageLabel->setObjectName(QStringLiteral("damageLabel"));
    damageLabel->setWordWrap(true);
    damageLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    damageLabel->hide();
    layout->addWidget(damageLabel);
    auto* status = new QHBoxLayout;
    status->addWidget(statusLabel, 1);
    status->addWidget(countLabel);
    layout->addLayout(status);

    connect(searchField, &QLineEdit::textChanged, searchPause_, qOverload<>(&QTimer::start));
    connect(searchPause_, &QTimer::timeout, this, &LibraryWindow::refresh);
    connect(duplicatesButton, &QPushButton::toggled, this, &LibraryWindow::refresh);
    connect(showHidden, &QCheckBox::toggled, this, &LibraryWindow::refresh);
    connect(favouritesOnly, &QCheckBox::toggled, this, &LibraryWindow::refresh);
    connect(tagFilter, &QLineEdit::textChanged, searchPause_, qOverload<>(&QTimer::start));
    // Comes with Return and when the field loses the focus, so going from the tags to the note
    // stores the tags. changeTagsAndNote writes nothing when the text is as stored.
    connect(tagsField, &QLineEdit::editingFinished, this, &LibraryWindow::changeTagsAndNote);
    connect(noteField, &QLineEdit::editingFinished, this, &LibraryWindow::changeTagsAndNote);
    // Connected after the filling above: the first item added changes the current index, and
    // refresh() would have run before model_ was made.
    connect(categoryFilter, &QComboBox::currentIndexChanged, this, &LibraryWindow::refresh);
    // setModel made this selection model; another setModel would bring a new one, and the
    // connection would have to be made again.
    connect(programTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LibraryWindow::showSelectedSound);
    // A reset clears the selection without a selectionChanged, so the panel and the marks of a row
    // now gone are cleared through this signal.
    connect(model_, &QAbstractItemModel::modelReset, this, &LibraryWindow::showSelectedSound);
    connect(model_, &LibraryModel::counted, this, [this](std::size_t total) {
        countLabel->setText(total == 1 ? tr("1 program") : tr("%1 programs").arg(total));
    });
    connect(model_, &LibraryModel::failed, this, [this](const QString& why) {
        countLabel->clear();
        // Written only into an empty line, so that what an action has just said is not replaced.
        if (statusLabel->text().isEmpty()) statusLabel->setText(why);
    });
    connect(model_, &LibraryModel::renameAsked, this, &LibraryWindow::renameAsked);
    // The sets are read when first looked at, and again each time.
    connect(sidePane, &QTabWidget::currentChanged, this, [this](int tab) {
        if (sidePane->widget(tab) == setsPane) setsPane->reload();
    });
    connect(setsPane, &SetsPane::said, statusLabel, &QLabel::setText);
    connect(addFolderButton, &QPushButton::clicked, this, &LibraryWindow::askForFolder);
    connect(openInEditorButton, &QPushButton::clicked, this, &LibraryWindow::openSelectedInBankEditor);
    connect(nearDuplicatesButton, &QPushButton::clicked, this, &LibraryWindow::showNearDuplicates);
    connect(exportNamesButton, &QPushButton::clicked, this, &LibraryWindow::exportSelectedNames);
    // Copied rows paste into a bank editor as programs.
    auto* copy = new QAction(tr("Copy"), this);
    copy->setObjectName(QStringLiteral("libraryCopy"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works while the table has the focus, so in the text fields the same keys copy
    // text.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    programTable->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] {
        std::vector<model::Slot> programs = selectedPrograms();
        // selectedPrograms stops at 129, which is enough to know that some are left out.
        if (programs.size() > model::BankDocument::kSlots) {
            statusLabel->setText(tr("Only the first 128 programs are copied, a bank's worth."));
            programs.resize(model::BankDocument::kSlots);
        }
        // The clipboard takes over the QMimeData. With no program to copy it keeps what it had.
        if (!programs.empty()) QApplication::clipboard()->setMimeData(mimeOfSlots(programs));
    });
    auto* audition = new QAction(tr("Audition"), this);
    audition->setObjectName(QStringLiteral("libraryAudition"));
    audition->setShortcut(QKeySequence(Qt::Key_Space));
    // A space typed in the search field stays a space: the key sends a program only from the
    // table.
    audition->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    programTable->addAction(audition);
    connect(audition, &QAction::triggered, this, &LibraryWindow::auditionCurrent);
    auto* soundsLike = new QAction(tr("Sounds like this"), this);
    soundsLike->setObjectName(QStringLiteral("librarySoundsLikeThis"));
    soundsLike->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    soundsLike->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    soundsLike->setToolTip(tr("List the programs whose sounds are nearest this one's (%1)")
                               .arg(soundsLike->shortcut().toString(QKeySequence::NativeText)));
    programTable->addAction(soundsLike);
    connect(soundsLike, &QAction::triggered, this, &LibraryWindow::showSoundsLikeCurrent);
    auto* favourite = new QAction(tr("Favourite"), this);
    favourite->setObjectName(QStringLiteral("libraryToggleFavourite"));
    favourite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    favourite->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    programTable->addAction(favourite);
    connect(favourite, &QAction::triggered, this, &LibraryWindow::toggleFavourite);
    auto* undo = new QAction(tr("Undo marks"), this);
    undo->setObjectName(QStringLiteral("libraryUndoMarks"));
    undo->setShortcut(QKeySequence::Undo);
    // For the whole window, unlike the table's shortcuts: marks are changed in the fields beside
    // the table too.
    undo->setShortcutContext(Qt::WindowShortcut);
    addAction(undo);
    connect(undo, &QAction::triggered, this, &LibraryWindow::undoMarks);
    // The press has made the clicked row current, and the current row is the one toggleFavourite
    // changes.
    connect(programTable, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == StarColumn) toggleFavourite();
    });
    // Its actions are its menu: Copy, Audition, Sounds like this, Favourite.
    programTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The current row, not the selection: with Shift held the selection grows, but the program
    // sent is the one at the cursor.
    connect(programTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (auditionOnSelect->isChecked()) auditionCurrent();
    });
    connect(audition_, &Audition::told, statusLabel, &QLabel::setText);
    connect(cancelScanButton, &QPushButton::clicked, scan_, &BackgroundJob::cancel);
    connect(scan_, &BackgroundJob::progressed, this, [this](std::size_t done, std::size_t total) {
        scanProgress->setRange(0, static_cast<int>(total));
        scanProgress->setValue(static_cast<int>(done));
    });
    connect(programTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    // Before the first query: a remembered header state includes which columns are hidden, and
    // refresh() then sets the group column by the Duplicates button.
    restoreLayout();
    refresh();
}

void LibraryWindow::restoreLayout() {
    // A name on one line, all sixteen characters of it.
    programTable->setWordWrap(false);
    // The width of sixteen n and 24 pixels of room; a remembered header state replaces it further
    // down.
    programTable->setColumnWidth(NameColumn, fontMetrics().horizontalAdvance(QString(16, QLatin1Char('n'))) + 24);
    const WindowLayout layout = rememberedLayout(services_.app().windowSettingsFile, QStringLiteral("library"));
    // Nothing remembered, as on the first run, or a geometry that Qt cannot restore, gives the
    // first size.
    if (layout.geometry.isEmpty() || !restoreGeometry(layout.geometry)) {
        // At first as wide as the table's columns and the parameters want,
        // within the screen.
        QSize first(1280, 720);
        // On a screen with 1366 x 768 free, nine tenths is 1229 x 691, which becomes the size; on
        // 1920 x 1080 the 1280 x 720 fits and stays.
        if (const QScreen* shown = screen()) first = first.boundedTo(shown->availableGeometry().size() * 9 / 10);
        resize(first);
    }
    if (!layout.columns.isEmpty()) programTable->horizontalHeader()->restoreState(layout.columns);
    // The order is not remembered: a million sorted by name takes seconds.
    programTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (!layout.panes.isEmpty()) sides->restoreState(layout.panes);
}

void LibraryWindow::rememberLayout() const {
    // The ui:: is needed: inside the member function its own name hides the free function.
    ui::rememberLayout(services_.app().windowSettingsFile, QStringLiteral("library"),
                       {saveGeometry(), programTable->horizontalHeader()->saveState(), sides->saveState()});
}

// Closing the window hides it, so the layout is saved here and not just when the window is
// destroyed.
void LibraryWindow::hideEvent(QHideEvent* event) {
    rememberLayout();
    QWidget::hideEvent(event);
}

LibraryWindow::~LibraryWindow() {
    // A window destroyed while shown does not save through hideEvent: by the time QWidget hides
    // it, this class's override is out of reach.
    if (isVisible()) rememberLayout();
    // Before the rest goes: the scan's job posts work that uses this window and its widgets.
    scan_->stop();
    // The reading connections first: the window's own, which writes, then
    // finds the library free to leave at rest.
    model_->closeLibrary();
    // library_ closes after this body, with the other members, and so after these two.
    marksReader_.reset();
}

// Opens the writing connection once and keeps it. On failure the reason goes to the status line
// and the result is null, which callers have to test; the next call tries again.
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
    const OptionalPath folder = services_.prompts().chooseFolder(tr("Add a folder to the library"));
    if (folder) addFolder(*folder);
}

void LibraryWindow::addFolder(const std::filesystem::path& folder) {
    // index() is called for its effect: if the library cannot be opened, the reason is shown and
    // no scan starts.
    if (scan_->running() || !index()) return;
    // A range of 0 to 0 makes Qt show a busy bar, until the first progress report brings a total.
    scanProgress->setRange(0, 0);
    scanProgress->show();
    cancelScanButton->show();
    addFolderButton->setEnabled(false);
    statusLabel->setText(tr("Reading %1\u2026").arg(toText(folder)));
    // The scan has a connection of its own: SQLite's are not shared between threads.
    auto report = std::make_shared<library::AddReport>();
    // Shared, like the report, by the job that fills them and the finished handler that reads them
    // after this function has returned. It stays empty if the scan is cancelled or the check
    // cannot be made.
    auto found = std::make_shared<std::optional<library::CheckReport>>();
    const bool started =
        scan_->start([this, folder, file = libraryFile_, report, found](const BackgroundJob::Progress& progress,
                                                                        const std::atomic<bool>& cancel) {
            // Holds the add's failure until the check is done; then it is thrown on.
            std::exception_ptr failed;
            try {
                // Opened on the scan's thread and closed at the end of the try block, before the
                // check reads the file.
                library::Library library(file);
                library::AddStages stages;
                // The job runs beside the window, and Qt lets widgets be used on the window's
                // thread alone: hence scan_->post.
                stages.writing = [this] {
                    scan_->post([this] {
                        scanProgress->setRange(0, 0);
                        statusLabel->setText(tr("Writing the library\u2026"));
                    });
                };
                // From here on the add completes whatever is pressed.
                stages.committing = [this] { scan_->post([this] { cancelScanButton->hide(); }); };
                *report = library::add(library, {folder}, progress, &cancel, stages);
            } catch (...) {
                failed = std::current_exception();
            }
            // The quick check after every add, a failed one too: damage an add
            // met is said as what to mend, not only as the add's failure.
            if (!report->cancelled) {
                scan_->post([this] { statusLabel->setText(tr("Checking the library\u2026")); });
                auto checked = library::checkLibraryFile(file, library::CheckDepth::Quick);
                if (checked) *found = std::move(checked.value());
            }
            if (failed) std::rethrow_exception(failed);
        });
    if (!started) return;
    // Made anew for each scan and used once, as it holds that scan's report and check; a lasting
    // connection would show old reports again.
    connect(scan_, &BackgroundJob::finished, this, [this, report, found, file = libraryFile_](const JobEnd& end) {
        // Whatever went wrong beside the window is told in it.
        if (end.failure) report->refused.emplace_back(file, messageFor(*end.failure).text);
        // Without a check report the damage label keeps what the last check said.
        if (*found) {
            damageLabel->setVisible(!(*found)->whole());
            if (!(*found)->whole()) damageLabel->setText(damageOf(**found));
        }
        finishScan(*report);
    }, Qt::SingleShotConnection);
}

void LibraryWindow::finishScan(const library::AddReport& report) {
    scanProgress->hide();
    cancelScanButton->hide();
    addFolderButton->setEnabled(true);
    statusLabel->setText(report.cancelled ? tr("Cancelled: the library is as it was.") : summaryOf(report));
    // The table does not follow the file by itself: the query is read again.
    model_->refresh();
    emit scanFinished();
}

void LibraryWindow::refresh() {
    // A button pressed while the pause runs already takes the text typed so far; the timer would
    // only ask the same again.
    searchPause_->stop();
    // Starts from the model's query to keep the order chosen at the header, which no control read
    // here holds.
    library::ProgramQuery query = model_->query();
    query.text = searchField->text().toStdString();
    query.duplicatesOnly = duplicatesButton->isChecked();
    query.withHidden = showHidden->isChecked();
    query.favouritesOnly = favouritesOnly->isChecked();
    const QString tag = tagFilter->text().trimmed();
    // The copied query still has the tag of the last search.
    query.tags.clear();
    if (!tag.isEmpty()) query.tags.push_back(tag.toStdString());
    const int category = categoryFilter->currentData().toInt();
    query.category = category < 0 ? std::nullopt : std::optional<int>(category);
    // Groups side by side when duplicates are shown; the place otherwise.
    if (query.duplicatesOnly != model_->query().duplicatesOnly) {
        // Set only when the button changed, so a search typed later leaves the order chosen at the
        // header alone.
        query.order = query.duplicatesOnly ? library::ProgramQuery::Order::Group : library::ProgramQuery::Order::Place;
        query.descending = false;
        // Moving the mark makes the table call LibraryModel::sort, which still sees the old query
        // and may choose another order. The setQuery at the end puts the right one in place, so it
        // has to come last.
        programTable->horizontalHeader()->setSortIndicator(query.duplicatesOnly ? GroupColumn : -1, Qt::AscendingOrder);
    }
    programTable->setColumnHidden(GroupColumn, !query.duplicatesOnly);
    model_->setQuery(query);
}

void LibraryWindow::renameAsked(const library::ProgramRow& program, const QString& name) {
    // strings.syx is proposed as strings-renamed.syx, so that the copy does not start out with the
    // name of the file it is made from.
    const QString proposed = QString::fromStdString(program.file.stem().string()) + QStringLiteral("-renamed.syx");
    const OptionalPath destination =
        services_.prompts().saveFile(tr("Write the renamed copy"), services_.sysExFilter(), proposed);
    // index() opens library_, which is dereferenced below; a null has already been explained in
    // the status line.
    if (!destination || !index()) return;
    try {
        services_.showMessage(library::renameIntoCopy(*library_, program, name.toStdString(), *destination));
    } catch (const std::exception& error) {
        services_.showMessage(tr("Error"), QString::fromStdString(error.what()), 3);
    }
    // A copy indexed, or a changed file brought up to date: shown either way.
    model_->refresh();
}

void LibraryWindow::showSelectedSound() {
    QModelIndexList selected = programTable->selectionModel()->selectedRows();
    // Side by side as they stand in the table, whatever the order clicked.
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<library::ProgramRow> programs;
    // More than two selected rows are not read at all: a selection of the whole table would
    // otherwise read page after page.
    if (selected.size() <= 2) {
        for (const QModelIndex& index : selected) {
            if (std::optional<library::ProgramRow> program = model_->program(index.row())) programs.push_back(*program);
        }
    }
    // Marks belong to one sound. Both sizes are tested, as two rows selected with one unreadable
    // also leave a single program.
    showMarksOf(programs.size() == 1 && selected.size() == 1 ? std::optional<library::ProgramRow>(programs.front())
                                                               : std::nullopt);
    // An unreadable row among the selected gives the hint too, not half a comparison.
    if (programs.empty() || programs.size() != static_cast<std::size_t>(selected.size())) {
        parameterPanel->showNothing(tr("Select a program to see its parameters, or two to compare them."));
        return;
    }
    const auto titleOf = [](const library::ProgramRow& program) {
        return QStringLiteral("\u201C%1\u201D").arg(shownName(nameBytesOfLibraryName(program.name)).trimmed());
    };
    for (const library::ProgramRow& program : programs) {
        // One program without parameters is enough to stop, since a comparison needs both.
        if (program.data.empty()) {
            parameterPanel->showNothing(
                tr("The library holds no parameters of %1 yet: add its folder again to read them.").arg(titleOf(program)));
            return;
        }
    }
    if (programs.size() == 1) {
        parameterPanel->showProgram(titleOf(programs.front()), programs.front().data);
    } else {
        parameterPanel->showComparison(titleOf(programs[0]), titleOf(programs[1]), programs[0].data, programs[1].data);
    }
}

void LibraryWindow::auditionCurrent() {
    const int row = programTable->currentIndex().row();
    // Without a current cell the row is -1. program() below may wait for the reader if the row's
    // page is not kept.
    if (row < 0 || row >= model_->rowCount()) return statusLabel->setText(tr("Select a program to hear it."));
    const std::optional<library::ProgramRow> shown = model_->program(row);
    if (!shown) return statusLabel->setText(tr("The library cannot be read now."));
    // A returned text is shown as the reason; an empty result leaves the status line alone.
    if (const std::optional<QString> why = auditionLibraryProgram(services_, *audition_, *shown)) {
        statusLabel->setText(*why);
    }
}

std::vector<model::Slot> LibraryWindow::selectedPrograms() {
    // selectedRows makes no promise about the order, and the programs must go out as the table
    // shows them.
    QModelIndexList selected = programTable->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<model::Slot> programs;
    std::size_t changed = 0;
    for (const QModelIndex& index : selected) {
        // A bank's worth, and one more to tell that the selection held more.
        if (programs.size() > model::BankDocument::kSlots) break;
        const std::optional<library::ProgramRow> shown = model_->program(index.row());
        if (!shown) continue;
        auto program = library::programOfRow(*shown);
        // Unlike a row that cannot be read, which is passed over, a program that cannot be had
        // from its file is counted and told below.
        if (program) programs.emplace_back(std::move(program.value())); else ++changed;
    }
    if (changed > 0) {
        statusLabel->setText(changed == 1 ? tr("1 program left out: its file changed since it was added; add it again.")
                                          : tr("%1 programs left out: their files changed since they were added; "
                                               "add them again.").arg(changed));
    }
    return programs;
}

void LibraryWindow::exportSelectedNames() {
    QModelIndexList selected = programTable->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // The names the rows show: as one bank, in the order shown.
    exporting::NamedBank bank{0, {}};
    for (const QModelIndex& index : selected) {
        // The names come from the library's rows and no file is read, so a program whose file has
        // changed is exported too.
        if (bank.programs.size() == model::BankDocument::kSlots) break;
        const std::optional<library::ProgramRow> shown = model_->program(index.row());
        if (!shown) continue;
        // The size before the push is the program's number: 0 for the first, 127 for the last of a
        // full bank, within a uint8_t.
        bank.programs.push_back({static_cast<std::uint8_t>(bank.programs.size()), nameBytesOfLibraryName(shown->name)});
    }
    if (bank.programs.empty()) {
        statusLabel->setText(tr("Select the programs whose names to export."));
        return;
    }
    exportNamesForDaw(services_, {tr("The %1 selected programs").arg(bank.programs.size())}, {bank}, this);
}

void LibraryWindow::openSelectedInBankEditor() {
    std::vector<model::Slot> programs = selectedPrograms();
    if (programs.empty()) {
        statusLabel->setText(tr("Select the programs to open as a bank."));
        return;
    }
    if (programs.size() > model::BankDocument::kSlots) {
        statusLabel->setText(tr("Only the first 128 programs make the bank."));
        programs.resize(model::BankDocument::kSlots);
    }
    // Asked after the cut, so that a program past the 128th cannot have the whole bank refused.
    if (const auto refusal = refusalToJoinABank(programs)) return services_.showMessage(*refusal);
    services_.openBankEditor(std::move(programs));
}

void LibraryWindow::showSoundsLikeCurrent() {
    const int row = programTable->currentIndex().row();
    if (row < 0 || row >= model_->rowCount()) return statusLabel->setText(tr("Select a program to find the sounds like it."));
    const std::optional<library::ProgramRow> shown = model_->program(row);
    if (!shown) return statusLabel->setText(tr("The library cannot be read now."));
    const QString title = QStringLiteral("\u201C%1\u201D").arg(shownName(nameBytesOfLibraryName(shown->name)).trimmed());
    // soundBytesOf is called only once there are at least kSoundParameterCount bytes.
    if (shown->data.size() < model::kSoundParameterCount) {
        return statusLabel->setText(
            tr("The library holds no parameters of %1 yet: add its folder again to read them.").arg(title));
    }
    // The whole library, hidden sounds too where the window shows them.
    library::SearchScope scope;
    scope.withHidden = model_->query().withHidden;
    showSoundsLike(services_, libraryFile_, title, model::soundBytesOf(shown->data),
                   tools::ProgramPlace{shown->file, shown->position, {}}, scope, this);
}

void LibraryWindow::showNearDuplicates() {
    // The search as typed and chosen, every sound of it.
    library::ProgramQuery among = model_->query();
    // The Duplicates button and the table's order are not carried over; the other filters say
    // which sounds are compared.
    among.duplicatesOnly = false;
    among.order = library::ProgramQuery::Order::Place;
    among.descending = false;
    // Named by every filter the search has, so that the title says what was
    // looked through.
    QStringList asked;
    // Searching for pad with Favourites on gives "pad", favourites. The text is made before among
    // is moved into the window.
    if (!among.text.empty()) asked << QStringLiteral("\u201C%1\u201D").arg(QString::fromStdString(among.text));
    if (among.category) asked << QString::fromStdString(model::categoryName(*among.category));
    for (const std::string& tag : among.tags) asked << tr("tagged %1").arg(QString::fromStdString(tag));
    if (among.favouritesOnly) asked << tr("favourites");
    if (among.withHidden) asked << tr("hidden sounds too");
    const QString amongText = asked.isEmpty() ? tr("the whole library") : asked.join(QStringLiteral(", "));
    // A new window at each call, deleted with this one at the latest, as its child.
    auto* window = new NearDuplicatesWindow(services_, libraryFile_, std::move(among), amongText, this);
    window->show();
    window->raise();
    window->activateWindow();
}

void LibraryWindow::toggleFavourite() {
    const int row = programTable->currentIndex().row();
    if (row < 0 || row >= model_->rowCount()) return statusLabel->setText(tr("Select a program to give it a star."));
    const std::optional<library::ProgramRow> shown = model_->program(row);
    library::Library* library = index();
    // Where the library did not open, index() has said why.
    if (!shown || !library) return;
    const QString name = QStringLiteral("\u201C%1\u201D").arg(shownName(nameBytesOfLibraryName(shown->name)).trimmed());
    try {
        // Read from the library, not taken from the row, which may be older; the copy is what
        // undoMarks puts back.
        library::SoundMarks before = library->marksOf(shown->sound);
        library::MarksChange change;
        // The change names the favourite alone, leaving tags and note out of it.
        change.favourite = !before.favourite;
        (void)library->changeMarks(shown->sound, change);
        // Reached only if changeMarks did not throw, so a failed change leaves no step to undo.
        marksUndo_.push_back({shown->sound, std::move(before), name});
        statusLabel->setText(withMarksCopyWarning(
            *library, *change.favourite ? tr("%1 is a favourite, and every copy of its sound.").arg(name)
                                        : tr("%1 is no longer a favourite.").arg(name)));
    } catch (const library::LibraryError& error) {
        statusLabel->setText(QString::fromStdString(library::messageFor(error.failure()).text));
    }
    // After a failure too: the star shown is then what the library holds.
    model_->refresh();
}

// Kept once open. A failure is not remembered, so a library made later by the first add is found
// at the next call.
library::Library* LibraryWindow::marksReader() {
    if (marksReader_) return marksReader_.get();
    try {
        marksReader_ = std::make_unique<library::Library>(libraryFile_, library::Access::ReadOnly);
    } catch (const library::LibraryError&) {
        // No library yet, or none to read: no marks to show.
    }
    return marksReader_.get();
}

void LibraryWindow::showMarksOf(const std::optional<library::ProgramRow>& program) {
    // marksShown_ is the program the fields are edited for. It is emptied below when the marks
    // cannot be read: blank fields would otherwise be stored over marks that were not shown.
    marksShown_ = program;
    library::SoundMarks marks;
    if (program) {
        if (library::Library* library = marksReader()) {
            try {
                marks = library->marksOf(program->sound);
            } catch (const library::LibraryError&) {
                marksShown_.reset();
            }
        } else {
            marksShown_.reset();
        }
    }
    // The blockers last to the end of the function. Disabling a field that has the focus makes it
    // send editingFinished, which would call changeTagsAndNote in the middle of this update.
    const QSignalBlocker tagsQuiet(tagsField);
    const QSignalBlocker noteQuiet(noteField);
    QStringList tags;
    for (const std::string& tag : marks.tags) tags << QString::fromStdString(tag);
    // Joined with commas, the form changeTagsAndNote splits again.
    tagsField->setText(tags.join(QStringLiteral(", ")));
    noteField->setText(QString::fromStdString(marks.note));
    tagsField->setEnabled(marksShown_.has_value());
    noteField->setEnabled(marksShown_.has_value());
}

void LibraryWindow::changeTagsAndNote() {
    if (!marksShown_) return;
    library::Library* library = index();
    if (!library) return;
    // A copy, since showMarksOf below assigns marksShown_ and may empty it.
    const library::ProgramRow program = *marksShown_;
    const QString name = QStringLiteral("\u201C%1\u201D").arg(shownName(nameBytesOfLibraryName(program.name)).trimmed());
    try {
        library::SoundMarks before = library->marksOf(program.sound);
        std::vector<std::string> typed;
        // Typing bass, , warm gives the tags bass and warm: the blank part between is skipped.
        for (const QString& part : tagsField->text().split(QLatin1Char(','))) {
            const std::string tag = part.trimmed().toStdString();
            if (tag.empty()) continue;
            if (const std::optional<std::string> refusal = library::refusalOfTag(tag)) {
                statusLabel->setText(
                    tr("\u201C%1\u201D is no tag: %2.").arg(shownText(part.trimmed()), QString::fromStdString(*refusal)));
                // One refused tag drops the whole edit: nothing is written, and the fields go back
                // to the stored marks, the note included.
                return showMarksOf(program);
            }
            typed.push_back(tag);
        }
        const std::string note = noteField->text().toStdString();
        if (const std::optional<std::string> refusal = library::refusalOfNote(note)) {
            statusLabel->setText(
                tr("\u201C%1\u201D is no note: %2.").arg(shownText(noteField->text()), QString::fromStdString(*refusal)));
            return showMarksOf(program);
        }
        const library::MarksChange change = library::tagsAndNoteChange(before, typed, note);
        // The usual end when a field has merely lost the focus; going on would write and add an
        // empty step to the undo list.
        if (library::changesNothing(change)) return;
        (void)library->changeMarks(program.sound, change);
        marksUndo_.push_back({program.sound, std::move(before), name});
        statusLabel->setText(
            withMarksCopyWarning(*library, tr("The marks of %1 changed, for every copy of its sound.").arg(name)));
    } catch (const library::LibraryError& error) {
        statusLabel->setText(QString::fromStdString(library::messageFor(error.failure()).text));
    }
    // Read back after a failure too, so that the fields show what is stored, not what was typed.
    showMarksOf(program);
    // The table shows neither tags nor notes, so it is read again only when a tag filter decides
    // which rows it has.
    if (!tagFilter->text().trimmed().isEmpty()) model_->refresh();
}

void LibraryWindow::undoMarks() {
    library::Library* library = index();
    if (marksUndo_.empty() || !library) return statusLabel->setText(tr("No marks changed here to undo."));
    // A copy, as its name is needed for the message after the pop.
    const MarksBefore before = marksUndo_.back();
    try {
        library->restoreMarks(before.sound, before.marks);
        // After restoreMarks, which may throw: a step that failed stays and can be tried again.
        marksUndo_.pop_back();
        statusLabel->setText(withMarksCopyWarning(*library, tr("The marks of %1 are as they were.").arg(before.name)));
        // Compared by sound and not by file: the marks belong to every copy of the sound.
        if (marksShown_ && marksShown_->sound == before.sound) showMarksOf(marksShown_);
    } catch (const library::LibraryError& error) {
        statusLabel->setText(QString::fromStdString(library::messageFor(error.failure()).text));
    }
    // The undone change may have been a star, which the table shows.
    model_->refresh();
}

void LibraryWindow::openRow(int row) {
    // Does nothing for a row that cannot be read.
    if (const std::optional<library::ProgramRow> program = model_->program(row)) services_.openInTabs(program->file);
}

}  // namespace orbelune::ui
