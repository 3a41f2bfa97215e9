// SPDX-License-Identifier: MIT
#include "ui/bank_editor_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "model/parameters.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "model/slot_names.h"
#include "tools/destination_rules.h"
#include "tools/write_outcome.h"
#include "ui/window_services.h"
#include "ui/window_settings.h"
#include "ui/name_text.h"
#include "ui/path_text.h"
#include "ui/export_names_dialog.h"
#include "ui/stop_sending.h"
#include "ui/synth_settings.h"
#include "midi/send.h"
#include "tools/comparison.h"
#include "ui/program_clipboard.h"
#include "ui/similar_sounds_window.h"

namespace orbelune::ui {
namespace {

// F2's field takes a name as the name rule has it, as it is typed: at most
// 16 characters, printable ASCII, nothing refused after the typing.
class NameEditing : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class picks the editor for the value's type. The limits are added only if that is a
    // line edit; another kind of editor is passed on as it came.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The validator is a child of the field and is deleted with it. It also accepts an
            // empty field, so whether an empty name will do is left to the model's setData(),
            // which applies the name rule when the edit is committed.
            line->setMaxLength(static_cast<int>(model::kNameLength));
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[\\x20-\\x7E]{0,%1}").arg(model::kNameLength)), line));
        }
        return editor;
    }
};

// The list of open editors, shared by all of them: build() adds a window and the destructor
// removes it. It does not own the windows, and its order is the order in which they were built.
QList<BankEditorWindow*>& editors() {
    static QList<BankEditorWindow*> open;
    return open;
}

// A bank byte that stands for no letter is shown as bank A.
char letterOf(const model::BankDocument& document) { return model::bankLetter(document.bankByte()).value_or('A'); }

// The first program with a device ID below 16 speaks for the whole bank. Without one there is no
// answer, and the callers differ: build() falls back to channel 1, while historyChanged() leaves
// the channel shown as it is.
std::optional<int> channelOf(const model::BankDocument& document) {
    for (const model::Slot& slot : document.allSlots()) {
        if (slot && slot->deviceId() && *slot->deviceId() < 16) return model::channelOfDeviceByte(*slot->deviceId());
    }
    return std::nullopt;
}

}  // namespace

// The file is loaded before build(), because load() replaces the document object and build() hands
// references to it to the model and the callbacks. A refused file leaves the empty document made
// here, so the window still opens, as an untitled bank.
BankEditorWindow::BankEditorWindow(const WindowServices& services, const std::optional<std::filesystem::path>& file,
                                   QWidget* parent)
    : QMainWindow(parent, Qt::Window), services_(services), document_(std::make_unique<model::BankDocument>()) {
    if (file) load(*file);
    build();
    if (document_->placedByPosition()) {
        say(tr("The programs' numbers repeat or are missing: they are shown in the file's order, and a save "
               "numbers each by its slot."));
    }
}

BankEditorWindow::BankEditorWindow(const WindowServices& services, std::vector<model::Slot> programs, QWidget* parent)
    : QMainWindow(parent, Qt::Window), services_(services), document_(std::make_unique<model::BankDocument>()) {
    // Programs beyond the number of slots are cut off, so that the paste from slot 0 has room for
    // the rest.
    programs.resize(std::min(programs.size(), model::BankDocument::kSlots));
    // Put in as the first steps would be, then taken as the state opened.
    if (!programs.empty() && document_->paste(0, programs)) document_->history().clear();
    build();
}

// The session is shared and outlives this window, so it has to forget this document before the
// document goes. The window also leaves the list of editors here, so that no other window finds it
// half destroyed.
BankEditorWindow::~BankEditorWindow() {
    session_->sound().forget(*document_);
    // Takes back the listen(true) of updateListening(). It is tied to listening_ because a window
    // that does not listen has nothing to take back.
    if (listening_) session_->listen(false);
    editors().removeAll(this);
    transfer_->stop();
    // The model refers to the document, which goes before the window's children.
    slotTable->setModel(nullptr);
    // Deleting a child by hand also takes it off the window's list of children, so Qt does not
    // delete it again. The model's destructor clears a callback in the document, which is still
    // alive at this point.
    delete model_;
}

const QList<BankEditorWindow*>& BankEditorWindow::openEditors() { return editors(); }

// The dock is sized at the first showing, when the window has its real width, and not at later
// ones, which would undo the user's own sizing. At 1100 pixels wide it gets 440, two fifths; from
// 1150 on the limit of 460 applies.
void BankEditorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (std::exchange(shownOnce_, true)) return;
    // Wide enough for a parameter's name, number and value side by side,
    // and never more than two fifths of the window: the slots' columns
    // need the rest.
    resizeDocks({parameterDock}, {std::min(460, width() * 2 / 5)}, Qt::Horizontal);
}

// May run only before build(), since it replaces the document that everything built there refers
// to. On a refusal neither document_ nor file_ changes, so a later save asks for a place and does
// not write over the refused file.
void BankEditorWindow::load(const std::filesystem::path& file) {
    const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
    if (checked.refusal) {
        services_.showMessage(*checked.refusal);
        return;
    }
    model::BankOrigin origin;
    origin.kind = model::BankOrigin::Kind::File;
    origin.file = file;
    origin.padded = checked.check.padded;
    document_ = std::make_unique<model::BankDocument>(
        model::Bank(sysex::programsOf(checked.check.dump, checked.check.kind), origin));
    // Set only after the programs were read: from here on save() writes to this file without
    // asking.
    file_ = file;
    rememberRecentFile(services_.app().windowSettingsFile, file);
}

// Runs once, at the end of either constructor, and its order matters. The session, the audition
// and the transfer job come first because later connections use them; the widgets come next, then
// the actions, then the signals whose handlers read those actions. The first calls to
// historyChanged(), selectSlots() and updateListening() come last, when all they touch exists.
void BankEditorWindow::build() {
    editors().append(this);
    session_ = services_.synthSession();
    audition_ = new Audition(session_, this);
    connect(audition_, &Audition::told, this, &BankEditorWindow::say);
    transfer_ = new BackgroundJob(this);
    // The session can outlive the window. With this window as the context object, Qt ends the
    // connection when the window is destroyed.
    connect(session_.get(), &SynthSession::lost, this, [this](const QString& why) { say(why); });
    connect(session_.get(), &SynthSession::knobHeard, this, &BankEditorWindow::knobHeard);
    setObjectName(QStringLiteral("bankEditorWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 680);

    model_ = new BankEditorModel(*document_, this);
    model_->setBankLetter(letterOf(*document_));
    slotTable = new QTableView(this);
    slotTable->setObjectName(QStringLiteral("slotTable"));
    slotTable->setModel(model_);
    slotTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    slotTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Renaming starts from the edit key alone; a double click on a name does not open the field.
    slotTable->setEditTriggers(QAbstractItemView::EditKeyPressed);
    slotTable->setItemDelegateForColumn(BankEditorModel::NameColumn, new NameEditing(slotTable));
    slotTable->setDragDropMode(QAbstractItemView::DragDrop);
    // The view's default is a move, yet the model's dropMimeData() decides by the data carried:
    // rows of this very table are moved, while programs from elsewhere are pasted.
    slotTable->setDefaultDropAction(Qt::MoveAction);
    slotTable->setDragDropOverwriteMode(true);
    slotTable->setDropIndicatorShown(true);
    slotTable->verticalHeader()->hide();
    slotTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A row a line high, so that a screen shows a good part of the bank.
    slotTable->verticalHeader()->setDefaultSectionSize(slotTable->fontMetrics().height() + 8);
    slotTable->horizontalHeader()->setSectionResizeMode(BankEditorModel::NameColumn, QHeaderView::Stretch);
    // The table's context menu is made of the actions added to the table itself, which happens at
    // the end of buildActions().
    slotTable->setContextMenuPolicy(Qt::ActionsContextMenu);

    bankLetter = new QComboBox(this);
    bankLetter->setObjectName(QStringLiteral("bankLetter"));
    bankLetter->setToolTip(tr("The bank every program of this bank is stored in"));
    for (char letter = 'A'; letter <= 'H'; ++letter) bankLetter->addItem(QString(QChar(letter)));
    // The letter, and the channel below, get their first values before their signals are
    // connected, so filling them in does not count as an edit of the bank.
    bankLetter->setCurrentText(QString(QChar(letterOf(*document_))));
    channel = new QSpinBox(this);
    channel->setObjectName(QStringLiteral("channel"));
    channel->setRange(1, 16);
    channel->setToolTip(tr("The MIDI channel the programs carry, as their device ID"));
    channel->setValue(channelOf(*document_).value_or(1));

    auto* central = new QWidget(this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Bank:"), this));
    controls->addWidget(bankLetter);
    controls->addSpacing(12);
    controls->addWidget(new QLabel(tr("MIDI channel:"), this));
    controls->addWidget(channel);
    controls->addStretch(1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(controls);
    layout->addWidget(slotTable, 1);
    setCentralWidget(central);

    parameterPanel = new ParameterPanel(this);
    parameterDock = new QDockWidget(tr("Parameters"), this);
    parameterDock->setObjectName(QStringLiteral("parameterDock"));
    parameterDock->setWidget(parameterPanel);
    addDockWidget(Qt::RightDockWidgetArea, parameterDock);
    comparisonDock = new QDockWidget(tr("Compared with the synth"), this);
    comparisonDock->setObjectName(QStringLiteral("comparisonDock"));
    auto* comparison = new QWidget(comparisonDock);
    auto* comparisonLayout = new QVBoxLayout(comparison);
    comparisonSummary = new QLabel(comparison);
    comparisonSummary->setObjectName(QStringLiteral("comparisonSummary"));
    comparisonSummary->setWordWrap(true);
    comparisonList = new QListWidget(comparison);
    comparisonList->setObjectName(QStringLiteral("comparisonList"));
    comparisonList->setToolTip(tr("Click a line to select its slot"));
    comparisonLayout->addWidget(comparisonSummary);
    comparisonLayout->addWidget(comparisonList, 1);
    comparisonDock->setWidget(comparison);
    addDockWidget(Qt::BottomDockWidgetArea, comparisonDock);
    comparisonDock->hide();
    // Clearing the list for a new comparison reports row -1, which selects nothing. Otherwise the
    // line's stored position is used and not its row, since slots that are the same have no line.
    connect(comparisonList, &QListWidget::currentRowChanged, this, [this](int line) {
        if (line < 0) return;
        selectSlots({comparisonList->item(line)->data(Qt::UserRole).value<std::size_t>()});
    });
    connect(model_, &BankEditorModel::differencesOutdated, this, [this] {
        // The remark is added to the summary already there. It cannot pile up, as the model sends
        // this signal once per comparison.
        comparisonSummary->setText(tr("%1 The bank has changed since: compare again to see it as it is now.")
                                       .arg(comparisonSummary->text()));
    });
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    transferStatus = new QLabel(this);
    transferStatus->setObjectName(QStringLiteral("transferStatus"));
    statusBar()->addWidget(transferStatus, 1);
    transferStatus->hide();
    transferProgress = new QProgressBar(this);
    transferProgress->setObjectName(QStringLiteral("transferProgress"));
    transferProgress->setMaximumWidth(200);
    cancelTransferButton = new QPushButton(tr("Cancel"), this);
    cancelTransferButton->setObjectName(QStringLiteral("cancelTransferButton"));
    statusBar()->addPermanentWidget(transferProgress);
    statusBar()->addPermanentWidget(cancelTransferButton);
    transferProgress->hide();
    cancelTransferButton->hide();
    // Cancelling only sets a flag that the work looks at, so the button and the progress bar stay
    // until the job reports its end.
    connect(cancelTransferButton, &QPushButton::clicked, transfer_, &BackgroundJob::cancel);
    // The first report gives the bar a real range and so ends the busy display that
    // startTransfer() began with.
    connect(transfer_, &BackgroundJob::progressed, this, [this](std::size_t done, std::size_t total) {
        transferProgress->setRange(0, static_cast<int>(total));
        transferProgress->setValue(static_cast<int>(done));
    });

    // Has to come before the connections and calls below: the selection handler reads
    // auditionOnSelect and historyChanged() writes to the undo and redo actions.
    buildActions();

    // The selection model exists since setModel() above. Giving the table another model would
    // replace it, and these connections would be lost with it.
    connect(slotTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BankEditorWindow::showSelected);
    // Connected after showSelected(), so the panel already shows the program when it is played.
    connect(slotTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (auditionOnSelect->isChecked()) audition();
    });
    connect(model_, &BankEditorModel::refused, this, [this](const tools::reason::BadName& why) { services_.showMessage(why); });
    connect(model_, &BankEditorModel::cannotJoin, this,
            [this](const tools::reason::NotABankRecord& why) { services_.showMessage(why); });
    // Each change of the table, from an edit, an undo or a new bank letter, brings the panel's
    // title and values up to date.
    connect(model_, &QAbstractItemModel::dataChanged, this, &BankEditorWindow::showSelected);
    connect(parameterPanel, &ParameterPanel::parameterEdited, this, &BankEditorWindow::setParameter);
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
        followPlaying(static_cast<std::size_t>(first.row()), static_cast<std::size_t>(last.row()));
    });
    // The letter goes to two places: to the model, which names the slots by it, and as a number
    // into the document, where 'C' becomes 2. A change in the document comes back through
    // historyChanged(), which sets this box with its signals blocked, so the two do not chase each
    // other.
    connect(bankLetter, &QComboBox::currentTextChanged, this, [this](const QString& letter) {
        if (letter.isEmpty()) return;
        model_->setBankLetter(letter.front().toLatin1());
        (void)document_->setBank(static_cast<std::uint8_t>(letter.front().toLatin1() - 'A'));
    });
    connect(channel, &QSpinBox::valueChanged, this,
            [this](int value) { (void)document_->setDeviceId(model::deviceByteForChannel(value)); });
    document_->history().changed = [this] { historyChanged(); };
    // After an edit, an undo or a redo the selection goes with the programs.
    document_->selectionFollows = [this](const model::Selection& followed) { selectSlots(followed); };
    // Nothing has been edited yet, so the callback set above has not run; the first title and the
    // state of undo and redo are set by hand.
    historyChanged();
    // This already shows the first slot in the panel. It plays nothing, as auditioning on
    // selection starts switched off.
    selectSlots({0});
    // An editor listens from the moment it opens, where a port is known.
    updateListening();
}

// Fills the menus, then offers some of the same actions again in the tool bar and in the table's
// context menu. Since these are shared objects and not copies, disabling or renaming one shows
// wherever it appears.
void BankEditorWindow::buildActions() {
    const auto action = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys,
                               const QString& tip, auto&& run) {
        QAction* made = menu->addAction(text);
        made->setObjectName(QString::fromLatin1(name));
        made->setShortcut(keys);
        made->setShortcutContext(Qt::WindowShortcut);
        // A tool-bar button's tip names its key, as the menu shows it.
        made->setToolTip(keys.isEmpty() ? tip : tr("%1 (%2)").arg(tip, keys.toString(QKeySequence::NativeText)));
        made->setStatusTip(tip);
        // Held by the window too, so that its shortcut works wherever the focus is in it.
        addAction(made);
        // Connected to triggered, which comes from the user's choice; setting a tick in code does
        // not run the action.
        connect(made, &QAction::triggered, this, run);
        return made;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    action(file, "bankNew", tr("&New"), QKeySequence::New, tr("Open an empty bank in a new bank editor"),
           [this] { services_.openBankEditor(); });
    QAction* open = action(file, "bankOpen", tr("&Open\u2026"), QKeySequence::Open,
                           tr("Open a program or bank file in a new bank editor"), [this] { openAnother(); });
    QMenu* recent = file->addMenu(tr("Open &Recent"));
    recent->setObjectName(QStringLiteral("bankRecent"));
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { listRecentFiles(recent); });
    QAction* save = action(file, "bankSave", tr("&Save"), QKeySequence::Save,
                           tr("Save the bank to its file, or ask where"), [this] { (void)this->save(); });
    // Not every desktop binds Save As: the key is given outright.
    action(file, "bankSaveAs", tr("Save &As\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
           tr("Save the bank to another file"),
           [this] { (void)saveAs(); });
    action(file, "bankRevert", tr("&Revert"), QKeySequence(), tr("Go back to the bank as it was last saved"),
           [this] { revert(); });
    action(file, "bankExportNames", tr("&Export names for DAW\u2026"), QKeySequence(),
           tr("Write the names of the open banks as a list a DAW reads: MIDNAM, REAPER, Cubase or text"),
           [this] { exportNames(); });
    file->addSeparator();
    action(file, "bankClose", tr("&Close"), QKeySequence::Close, tr("Close this bank editor"), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undoAction = action(edit, "bankUndo", tr("&Undo"), QKeySequence::Undo, tr("Undo the last edit"), [this] {
        document_->history().undo();
    });
    redoAction = action(edit, "bankRedo", tr("&Redo"), QKeySequence::Redo, tr("Redo the edit undone"), [this] {
        document_->history().redo();
    });
    edit->addSeparator();
    action(edit, "bankSelectAll", tr("Select &All"), QKeySequence::SelectAll, tr("Select every slot"),
           [this] { slotTable->selectAll(); });
    QAction* cut = action(edit, "bankCut", tr("Cu&t"), QKeySequence::Cut, tr("Copy the selected slots and empty them"),
                          [this] {
                              // The copy has to come first, as clearing empties the very slots it
                              // reads.
                              copySelection();
                              (void)document_->clear(selectedSlots());
                          });
    QAction* copy = action(edit, "bankCopy", tr("&Copy"), QKeySequence::Copy, tr("Copy the selected slots"),
                           [this] { copySelection(); });
    QAction* pasteAction = action(edit, "bankPaste", tr("&Paste"), QKeySequence::Paste,
                                  tr("Put the programs copied into the slots from the first one selected on"),
                                  [this] { paste(); });
    QAction* clear = action(edit, "bankDelete", tr("&Delete"), QKeySequence::Delete,
                            tr("Empty the selected slots"), [this] { (void)document_->clear(selectedSlots()); });
    edit->addSeparator();
    QAction* up = action(edit, "bankMoveUp", tr("Move &up"), QKeySequence(Qt::ALT | Qt::Key_Up),
                         tr("Move the selected slots up one slot"), [this] { moveSelection(-1); });
    QAction* down = action(edit, "bankMoveDown", tr("Move do&wn"), QKeySequence(Qt::ALT | Qt::Key_Down),
                           tr("Move the selected slots down one slot"), [this] { moveSelection(1); });
    action(edit, "bankSwap", tr("S&wap"), QKeySequence(Qt::CTRL | Qt::Key_T), tr("Swap the two selected slots"), [this] {
        // The selection is in ascending order, so the first of the two is the upper slot.
        const model::Selection selected = selectedSlots();
        if (selected.size() != 2) return say(tr("Select two slots to swap them."));
        (void)document_->swap(selected[0], selected[1]);
    });
    QAction* rename = action(edit, "bankRename", tr("Re&name"), QKeySequence(Qt::Key_F2),
                             tr("Rename the selected program"), [this] {
                                 const model::Selection selected = selectedSlots();
                                 if (selected.empty()) return;
                                 // Only the first selected slot is opened for editing. An empty
                                 // one does not open, as the model does not flag it as editable.
                                 slotTable->edit(model_->index(static_cast<int>(selected.front()),
                                                               BankEditorModel::NameColumn));
                             });
    QMenu* category = edit->addMenu(tr("&Category"));
    category->setObjectName(QStringLiteral("bankCategory"));
    const std::vector<std::string> names = model::categoryNames();
    auto* categories = new QActionGroup(category);
    // The position in the list is the category's value. It is what the action stores in the slots,
    // and the handler that ticks the shared category looks actions up by the same number.
    for (std::size_t value = 0; value < names.size(); ++value) {
        QAction* set = category->addAction(QString::fromStdString(names[value]));
        set->setObjectName(QStringLiteral("bankCategory%1").arg(value));
        set->setCheckable(true);
        categories->addAction(set);
        connect(set, &QAction::triggered, this, [this, value] {
            // Empty slots in the selection are passed over, as they have no category to set.
            for (const std::size_t slot : selectedSlots()) {
                if (document_->slot(slot)) (void)document_->setCategory(slot, static_cast<std::uint8_t>(value));
            }
        });
    }
    // Ticks the category the selected programs share, none where they differ.
    connect(category, &QMenu::aboutToShow, this, [this, categories] {
        std::optional<std::uint8_t> shared;
        bool alike = true;
        for (const std::size_t slot : selectedSlots()) {
            const model::Slot& program = document_->slot(slot);
            if (!program) continue;
            const std::optional<std::uint8_t> value = program->category();
            if (shared && value != shared) alike = false;
            if (!shared) shared = value;
        }
        // The group lets go of its one-at-a-time rule while the ticks are set, so that it can also
        // stand with none ticked, and takes the rule back before the user can choose.
        categories->setExclusive(false);
        for (QAction* set : categories->actions()) set->setChecked(false);
        // A value beyond the list of names leaves the menu without a tick instead of reading past
        // the end of the actions.
        if (alike && shared && *shared < categories->actions().size()) categories->actions()[*shared]->setChecked(true);
        categories->setExclusive(true);
    });
    edit->addSeparator();
    action(edit, "bankCompact", tr("Co&mpact"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
           tr("Close the empty slots between programs"), [this] { (void)document_->remove(document_->gaps()); });
    edit->addSeparator();
    QAction* soundsLike = action(edit, "bankSoundsLikeThis", tr("Sounds &like this"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
                                 tr("List the library's programs whose sounds are nearest the selected program's"),
                                 [this] { showSoundsLikeSelected(); });
    action(edit, "bankVariations", tr("&Variations…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
           tr("Make variations of the selected program's sound into the next empty slots"),
           [this] { makeVariations(); });
    action(edit, "bankBlend", tr("&Blend…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
           tr("Move from one selected program's sound to the other's, heard as it moves, and keep the blend"),
           [this] { blendSelected(); });
    action(edit, "bankStarInLibrary", tr("S&tar in the library"), QKeySequence(),
           tr("Mark the selected programs' sounds as favourites in the library; no file is written"),
           [this] { starSelectedInLibrary(); });

    QMenu* synth = menuBar()->addMenu(tr("&Synth"));
    synth->setObjectName(QStringLiteral("bankSynthMenu"));
    action(synth, "bankAudition", tr("&Audition"), QKeySequence(Qt::Key_Space),
           tr("Play the selected program through the synth's edit buffer; no slot of the synth changes"),
           [this] { audition(); });
    // The action does nothing when chosen: it only holds a tick, which the selection handler in
    // build() reads each time. The verify action further down works the same way and is read when
    // a send starts.
    auditionOnSelect = action(synth, "bankAuditionOnSelect", tr("Audition on &select"), QKeySequence(),
                              tr("Audition each program as the selection moves to it"), [] {});
    auditionOnSelect->setCheckable(true);
    followPanel = action(synth, "bankFollowPanel", tr("&Follow the synth's panel"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                         tr("Each knob turned on the synth changes the program it plays here, one step a turn"),
                         [this] { updateListening(); });
    followPanel->setCheckable(true);
    // Setting the tick here does not emit triggered, so listening does not begin yet; build()
    // calls updateListening() once everything is in place.
    followPanel->setChecked(true);
    QAction* testNote = action(synth, "bankTestNote", tr("Play a &test note"), QKeySequence(),
                               tr("End each audition with a note, for a synth with no keyboard at hand"), [] {});
    testNote->setCheckable(true);
    // Set before the connection below, so that showing the current state does not write the
    // settings again.
    testNote->setChecked(session_->testNote().has_value());
    connect(testNote, &QAction::toggled, this, [this](bool on) {
        // The settings are read, changed in one field and written back whole, so the port and the
        // other values in the file are kept. The session is told as well, so the change counts at
        // once and not just for the next start.
        SynthSettings settings = rememberedSynth(services_.app().synthSettingsFile, 1);
        settings.testNote = on;
        rememberSynth(services_.app().synthSettingsFile, settings);
        session_->setTestNote(testNoteOf(settings));
    });
    synth->addSeparator();
    action(synth, "bankReceive", tr("&Receive bank\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
           tr("Receive the bank of the letter shown from the synth, into a new bank editor"), [this] { receiveBank(); });
    action(synth, "bankSend", tr("&Send bank\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
           tr("Send the whole bank to the synth, which stores it in place of its own"), [this] { sendBank(false); });
    action(synth, "bankSendSelected", tr("Send se&lected programs\u2026"), QKeySequence(),
           tr("Send only the selected slots to the synth"), [this] { sendBank(true); });
    verifyAfterSending = action(synth, "bankVerifyAfterSending", tr("&Verify after sending"), QKeySequence(),
                                tr("Ask the synth for each program sent and compare it with the bank"), [] {});
    verifyAfterSending->setCheckable(true);
    verifyAfterSending->setChecked(true);
    action(synth, "bankCompareWithSynth", tr("&Compare with synth\u2026"), QKeySequence(),
           tr("Receive the bank of the letter shown and compare it with this one, slot by slot"),
           [this] { compareWithSynth(); });
    action(synth, "bankGetSynthSound", tr("&Get the synth's sound"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
           tr("Receive the sound the synth plays now (its edit buffer) into the selected slot, as a paste you can undo"),
           [this] { getSynthSound(); });
    synth->addSeparator();
    QMenu* ports = synth->addMenu(tr("MIDI &port"));
    ports->setObjectName(QStringLiteral("bankPortMenu"));
    // Filled each time it opens, so a synth connected after the window was opened is listed too.
    connect(ports, &QMenu::aboutToShow, this, [this, ports] { listPorts(ports); });

    QToolBar* tools = addToolBar(tr("Bank"));
    tools->setObjectName(QStringLiteral("bankToolBar"));
    for (QAction* shown : {open, save, undoAction, redoAction, cut, copy, pasteAction, clear, up, down}) {
        tools->addAction(shown);
    }
    for (QAction* offered : {cut, copy, pasteAction, clear, rename}) slotTable->addAction(offered);
    slotTable->addAction(category->menuAction());
    slotTable->addAction(soundsLike);
}

// Exactly one filled slot is needed. What is searched for is the program's sound bytes as they are
// now in the bank, unsaved edits included; the name serves as the title.
void BankEditorWindow::showSoundsLikeSelected() {
    const model::Selection selected = selectedSlots();
    if (selected.size() != 1 || !document_->slot(selected.front())) {
        return say(tr("Select one program to find the sounds like it."));
    }
    const std::size_t slot = selected.front();
    const model::Program& program = *document_->slot(slot);
    // While the bank is as its file holds it, the library's copy of this
    // very program is the program itself.
    std::optional<tools::ProgramPlace> itself;
    if (!file_.empty() && document_->history().isClean()) itself = tools::ProgramPlace{file_, slot, {}};
    showSoundsLike(services_, services_.app().libraryFile,
                   QStringLiteral("\u201C%1\u201D").arg(shownName(program.name()).trimmed()),
                   model::soundBytesOf(program), std::move(itself), library::SearchScope{}, this);
}

// The view gives its rows in no promised order, so they are sorted here. Callers rely on it:
// front() is taken as the topmost slot, and pairs are read as upper and lower.
model::Selection BankEditorWindow::selectedSlots() const {
    model::Selection selected;
    for (const QModelIndex& index : slotTable->selectionModel()->selectedRows()) {
        selected.push_back(static_cast<std::size_t>(index.row()));
    }
    std::sort(selected.begin(), selected.end());
    return selected;
}

// The whole selection is built first and applied in one step, so the handlers do not run for each
// slot on the way. Only column 0 is named, as the Rows flag widens it to full rows. An empty list
// clears the selection.
void BankEditorWindow::selectSlots(const model::Selection& chosen) {
    QItemSelection selection;
    for (const std::size_t slot : chosen) {
        const QModelIndex index = model_->index(static_cast<int>(slot), 0);
        selection.select(index, index);
    }
    slotTable->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!chosen.empty()) {
        // The current index moves as well, so that the arrow keys go on from the first chosen
        // slot. NoUpdate keeps this from reducing a selection of several slots to one.
        slotTable->selectionModel()->setCurrentIndex(model_->index(static_cast<int>(chosen.front()), 0),
                                                     QItemSelectionModel::NoUpdate);
    }
}

// A move that would leave the bank is ignored without a message. With rows 126 and 127 selected
// and a step of 1, the target is 127, and 127 + 2 is more than 128; at the top, row 0 with a step
// of -1 gives -1.
void BankEditorWindow::moveSelection(int by) {
    const model::Selection selected = selectedSlots();
    if (selected.empty()) return;
    const auto first = static_cast<int>(selected.front());
    const int to = first + by;
    if (to < 0 || static_cast<std::size_t>(to) + selected.size() > model::BankDocument::kSlots) return;
    (void)document_->move(selected, static_cast<std::size_t>(to));
}

// With nothing selected the clipboard keeps what it had. Empty slots inside the selection are
// copied too, so a paste keeps the spacing.
void BankEditorWindow::copySelection() {
    const model::Selection selected = selectedSlots();
    if (selected.empty()) return;
    QApplication::clipboard()->setMimeData(mimeOfSlots(document_->copy(selected)));
}

// Goes through three checks in turn, each with its own message: that the clipboard holds programs,
// that they can be records of a bank, and that they fit from the first selected slot on, or from
// the first slot of the bank when none is selected.
void BankEditorWindow::paste() {
    const std::optional<std::vector<model::Slot>> copied = slotsOfMime(QApplication::clipboard()->mimeData());
    if (!copied) return say(tr("The clipboard holds no programs."));
    if (const auto refusal = refusalToJoinABank(*copied)) return services_.showMessage(*refusal);
    const model::Selection selected = selectedSlots();
    const std::size_t first = selected.empty() ? 0 : selected.front();
    // Taken before the paste, as the paste itself may change the bank's letter and the comparison
    // below needs the old one.
    const char letterBefore = letterOf(*document_);
    if (!document_->paste(first, *copied)) {
        return say(tr("%1 programs do not fit from slot %2 on.")
                       .arg(copied->size())
                       .arg(QString::fromStdString(model::slotName(model_->bankByte(), first))));
    }
    // An empty bank takes the letter of the programs pasted into it.
    if (letterOf(*document_) != letterBefore) {
        say(tr("The bank is now bank %1, the bank of the programs pasted.").arg(QChar(letterOf(*document_))));
    }
}

// Runs on each change of the selection and of the table's data, so it tells the two cases apart by
// panelSlot_, the slot the panel stands for. With none or several selected, or an empty slot, that
// is reset, and setParameter() then ignores whatever the panel still sends.
void BankEditorWindow::showSelected() {
    const model::Selection selected = selectedSlots();
    if (selected.size() != 1 || !document_->slot(selected.front())) {
        panelSlot_.reset();
        parameterPanel->showNothing(tr("Select a program to see its parameters."));
        return;
    }
    const std::size_t slot = selected.front();
    const model::Program& program = *document_->slot(slot);
    const QString title = QStringLiteral("%1  \u201C%2\u201D")
                              .arg(QString::fromStdString(model::slotName(model_->bankByte(), slot)),
                                   shownName(program.name()).trimmed());
    // The same program changed: its controls move, and the one in the
    // user's hand stays there.
    if (panelSlot_ == slot) return parameterPanel->showValues(title, program.data());
    // Set before the panel is filled, so that any edit it reports from then on goes to the new
    // slot.
    panelSlot_ = slot;
    parameterPanel->showProgram(title, program.data(), true);
}

void BankEditorWindow::setParameter(std::size_t number, std::uint8_t value, bool continuesGesture) {
    if (!panelSlot_) return;
    const std::size_t slot = *panelSlot_;
    // With a synth chosen, the program edited is the one it plays.
    const midi::SoundPlace place{document_.get(), slot};
    // Asked before the edit, because the edit runs through dataChanged and followPlaying() before
    // it returns. If the synth already plays from this slot, that path takes care of the change;
    // otherwise the program has to be started below.
    const bool startsPlaying = hasPort() && !session_->sound().playsFrom(place);
    // Stops as well when the document reports no change, so a refused or idle edit does not start
    // the program on the synth.
    if (!document_->setParameter(slot, number, value, continuesGesture) || !startsPlaying) return;
    audition_->follow(*document_->slot(slot), model::deviceByteForChannel(channel->value()), place);
}

// Listening needs both the tick and a chosen port, so this is called whenever either may have
// changed. Returning when nothing differs keeps the calls to the shared session in pairs: one
// listen(true) is answered by one listen(false), here or in the destructor.
void BankEditorWindow::updateListening() {
    const bool wanted = followPanel->isChecked() && hasPort();
    if (wanted == listening_) return;
    listening_ = wanted;
    session_->sound().followPanel(*document_, wanted);
    session_->listen(wanted);
}

// The session is shared, so each open editor gets this signal. One that does not listen ignores
// it, and a value out of range is reported only by the editor whose document holds the program
// concerned.
void BankEditorWindow::knobHeard(const midi::KnobHeard& heard) {
    if (!listening_) return;
    using Outcome = midi::KnobHeard::Outcome;
    if (heard.outcome == Outcome::PlainControlChanges) {
        say(tr("The synth sends its panel as plain control changes, which are not followed: set its MIDI control "
               "setting (and its USB control setting) to NRPN."));
    }
    if (heard.outcome == Outcome::OutOfRange && heard.place && heard.place->document == document_.get()) {
        const model::Parameter& parameter = model::parameterTable()[heard.parameter];
        say(tr("The synth sent %1 for %2, which takes %3 to %4: not applied.")
                .arg(heard.value)
                .arg(QString::fromStdString(parameter.name))
                .arg(parameter.min)
                .arg(parameter.max));
    }
}

// Runs for each dataChanged, including those that merely repaint, such as a new bank letter. The
// range of rows is passed on together with the document, so the audition can tell whether the
// program it plays is concerned.
void BankEditorWindow::followPlaying(std::size_t first, std::size_t last) {
    if (!hasPort()) return;
    audition_->edited(*document_, first, last, model::deviceByteForChannel(channel->value()));
}

// Brings all that depends on the history into line: undo and redo, the letter and channel
// controls, the title and its mark for unsaved changes. Besides the history's own callback,
// build(), writeTo() and setUntitledName() call it, because the file and the name count here too.
void BankEditorWindow::historyChanged() {
    const model::CommandStack& history = document_->history();
    undoAction->setEnabled(history.canUndo());
    redoAction->setEnabled(history.canRedo());
    undoAction->setText(history.canUndo() ? tr("&Undo %1").arg(QString::fromStdString(history.undoText())) : tr("&Undo"));
    redoAction->setText(history.canRedo() ? tr("&Redo %1").arg(QString::fromStdString(history.redoText())) : tr("&Redo"));
    // The tool bar keeps a fixed word, so that its buttons stay where they
    // are; the step's name is in the tip.
    const auto keyOf = [](const QAction* action) { return action->shortcut().toString(QKeySequence::NativeText); };
    undoAction->setIconText(tr("Undo"));
    redoAction->setIconText(tr("Redo"));
    // The menu text carries an ampersand for its access key, which a tip would show as it is.
    // "&Undo Rename" thus becomes "Undo Rename", followed by the key in brackets.
    undoAction->setToolTip(tr("%1 (%2)").arg(QString(undoAction->text()).remove(QLatin1Char('&')), keyOf(undoAction)));
    redoAction->setToolTip(tr("%1 (%2)").arg(QString(redoAction->text()).remove(QLatin1Char('&')), keyOf(redoAction)));
    // The controls follow an undo of their own edits, without making one.
    const QSignalBlocker letterQuiet(bankLetter);
    const QSignalBlocker channelQuiet(channel);
    bankLetter->setCurrentText(QString(QChar(letterOf(*document_))));
    model_->setBankLetter(letterOf(*document_));
    // When no program tells a channel, as in an empty bank, the one the user set stays.
    if (const std::optional<int> shown = channelOf(*document_)) channel->setValue(*shown);

    // The file's name comes first, then a name given by setUntitledName(), and "Untitled" when
    // there is neither.
    const QString name = !file_.empty() ? toText(file_.filename()) : untitledName_.isEmpty() ? tr("Untitled") : untitledName_;
    // Qt replaces [*] with its mark for a modified window, or with nothing, as setWindowModified()
    // says. The placeholder stays part of windowTitle(), which is why exportNames() takes it out.
    setWindowTitle(tr("%1[*] \u2014 Bank editor").arg(name));
    setWindowModified(holdsUnsaved());
}

// The second half is needed because an editor opened with programs starts with a cleared history,
// which counts as clean. A new bank without programs has nothing to lose and may close without a
// question.
bool BankEditorWindow::holdsUnsaved() const {
    // A bank made in the window (from the Library, received from the synth)
    // is held by no file until it is saved.
    return !document_->history().isClean() || (file_.empty() && document_->saved().size() > 0);
}

// The message goes after five seconds, so it suits short notes; what the user has to acknowledge
// goes through showMessage().
void BankEditorWindow::say(const QString& text) { statusBar()->showMessage(text, 5000); }

// The result says whether the bank was written. mayClose() depends on it: a save that fails or
// whose file prompt is cancelled keeps the window open.
bool BankEditorWindow::save() {
    if (file_.empty()) return saveAs();
    return writeTo(file_);
}

bool BankEditorWindow::saveAs() {
    const QString proposed = file_.empty() ? tr("bank.syx") : toText(file_.filename());
    const OptionalPath destination = services_.prompts().saveFile(tr("Save the bank"), services_.sysExFilter(), proposed);
    return destination && writeTo(*destination);
}

// The window's state changes only after the file was written. On a failure file_, the clean mark
// and the saved snapshot all stay as they were, so the bank still counts as unsaved.
bool BankEditorWindow::writeTo(const std::filesystem::path& destination) {
    // Another editor's file is that editor's to write.
    for (const BankEditorWindow* other : editors()) {
        // The editor's own file is allowed, as that is the ordinary save. sameFile() is asked in
        // place of comparing the paths as text.
        if (other != this && !other->file_.empty() && tools::sameFile(destination, other->file_)) {
            services_.showMessage(tr("Error"),
                                tr("%1 is open in another bank editor: save it from there, or choose another file.")
                                    .arg(toText(destination.filename())),
                                3);
            return false;
        }
    }
    const std::optional<model::Bytes> bytes = bankBytes();
    if (!bytes) return false;
    const tools::Outcome outcome = tools::replaceDestination(destination, *bytes, {model::Done::BankSaved});
    if (!tools::succeeded(outcome)) {
        services_.showMessage(outcome);
        return false;
    }
    file_ = destination;
    rememberRecentFile(services_.app().windowSettingsFile, destination);
    // Marks this point of the history as the saved one, which revert() returns to. The model takes
    // its own snapshot next, so that the State column agrees.
    document_->history().setClean();
    model_->markSaved();
    // After file_ and the clean mark are both set, since the title and its mark for unsaved
    // changes are worked out from them.
    historyChanged();
    say(tr("Saved to %1").arg(toText(destination)));
    return true;
}

// Gives nothing for a bank without programs, having told the user already, so the caller just
// gives up.
std::optional<model::Bytes> BankEditorWindow::bankBytes() {
    const model::Bank bank = document_->saved();
    if (bank.empty()) {
        services_.showMessage(tr("Error"), tr("The bank holds no program."), 3);
        return std::nullopt;
    }
    return bank.bytes();
}

void BankEditorWindow::setUntitledName(const QString& name) {
    untitledName_ = name;
    historyChanged();
}

// The common frame of the transfers. The work runs on the job's thread and must not touch a
// widget; finish runs later in the window. A failure thrown by the work is shown here and finish
// is skipped, but a cancelled transfer does reach finish, which has to look at its own result.
// False means that nothing was started and the user has been told why.
bool BankEditorWindow::startTransfer(
    const QString& doing, midi::Directions needed,
    std::function<void(midi::Link&, const BackgroundJob::Progress&, const std::atomic<bool>&)> work,
    std::function<void()> finish) {
    if (transfer_->running()) {
        say(tr("Wait for the transfer under way, or cancel it."));
        return false;
    }
    if (!hasPort()) {
        services_.showMessage(tr("Error"), tr("Choose the synth in Synth \u2192 MIDI port first."), 3);
        return false;
    }
    // A range from 0 to 0 makes the bar show activity without an amount, until the first progress
    // report brings a total.
    transferProgress->setRange(0, 0);
    transferProgress->show();
    cancelTransferButton->show();
    transferStatus->setText(doing);
    transferStatus->show();
    // The work holds its own share of the session and does not reach for it through the window.
    // The link is borrowed from use() and is meant for the length of that call.
    const bool started = transfer_->start([session = session_, needed, work = std::move(work)](
                                              const BackgroundJob::Progress& progress, const std::atomic<bool>& cancel) {
        session->use(needed, [&](midi::Link& link) { work(link, progress, cancel); });
    });
    if (!started) return false;
    // The job object is used again for each transfer. Connected for a single shot, a finish
    // handler is gone after its own transfer; otherwise the handlers of earlier ones would run
    // again.
    connect(transfer_, &BackgroundJob::finished, this, [this, finish = std::move(finish)](const JobEnd& end) {
        // Cleared before finish runs, and on a failure too, so that closing the window no longer
        // asks about a send that is over.
        sending_ = false;
        transferStatus->hide();
        transferProgress->hide();
        cancelTransferButton->hide();
        if (end.failure) return services_.showMessage(messageFor(*end.failure));
        finish();
    }, Qt::SingleShotConnection);
    return true;
}

// Shared by receiving and comparing, which differ in what then does with the result. It is called
// after a cancelled or incomplete receive as well, so it has to look at cancelled and failure
// itself.
void BankEditorWindow::receiveShownBank(const QString& doing,
                                        std::function<void(const midi::Received&, std::uint8_t bank)> then) {
    // The letter and the channel are read now and copied into the work: the user may change the
    // controls while the bank arrives, and the other thread must not read widgets.
    const auto bank = static_cast<std::uint8_t>(bankLetter->currentText().front().toLatin1() - 'A');
    // Shared by two functions: the work fills it on its own thread, and the window reads it once
    // the job has finished.
    auto received = std::make_shared<midi::Received>();
    startTransfer(doing, midi::Directions::Both,
                  [received, bank, device = model::deviceByteForChannel(channel->value())](
                      midi::Link& link, const BackgroundJob::Progress& progress, const std::atomic<bool>& cancel) {
                      *received = midi::receiveBank(link, device, bank, 0, 127, midi::kDefaultTimeout, progress, &cancel,
                                                    midi::kDefaultRetries);
                  },
                  [received, bank, then = std::move(then)] { then(*received, bank); });
}

// The letter is captured at the start, so the new editor is named after the bank that was asked
// for even if the control has moved since.
void BankEditorWindow::receiveBank() {
    receiveShownBank(tr("Receiving bank %1\u2026").arg(bankLetter->currentText()),
                  [this, letter = bankLetter->currentText()](const midi::Received& received, std::uint8_t) {
                      if (received.cancelled) return say(tr("Receive cancelled: nothing was kept."));
                      // Each program at its own slot; a missing one leaves its slot empty.
                      std::vector<model::Slot> placed(model::BankDocument::kSlots);
                      bool any = false;
                      // A copy, because the result is passed as const and the programs are moved
                      // out of it one by one.
                      model::Bank came = received.programs;
                      for (model::Program& program : came.programs()) {
                          // A program without a number goes to the first slot, and of two with the
                          // same number the later one stays. The check below keeps a number past
                          // the last slot from writing outside the list.
                          const std::uint8_t number = program.number().value_or(0);
                          if (number < placed.size()) placed[number] = std::move(program);
                          any = true;
                      }
                      // Nothing arrived, so the failure is all there is to show and no empty
                      // editor is opened.
                      if (!any) {
                          services_.showMessage(*received.failure);
                          return;
                      }
                      BankEditorWindow* editor = services_.openBankEditor(std::move(placed));
                      editor->setUntitledName(tr("Bank %1 from the synth").arg(letter));
                      if (!received.failure) return;
                      // What came is in the editor, and nothing was written:
                      // said so, not as a bank refused.
                      const auto* missing = std::get_if<midi::reason::ProgramsMissing>(&*received.failure);
                      // Some programs came, yet the failure is not about missing ones: it is shown
                      // in its own words.
                      if (!missing) return services_.showMessage(*received.failure);
                      // Where the synth went quiet, as the command line says it.
                      const QString stopped =
                          missing->stoppedAfter.empty() || missing->portWentAway
                              ? QString()
                              : tr("The synth stopped answering after %1: ")
                                    .arg(QString::fromStdString(missing->stoppedAfter));
                      services_.showMessage(
                          tr("Programs missing"),
                          stopped + tr("%1 of %2 programs did not arrive: %3.\nThe bank editor shows the others; "
                                       "the slots of those missing are empty. Nothing was written.")
                                        .arg(missing->missing)
                                        .arg(missing->asked)
                                        .arg(QString::fromStdString(missing->missingSlots)),
                          static_cast<int>(tools::MessageKind::Warning));
                  });
}

// Sends the whole bank or only the selected programs, after a confirmation that names the slots to
// be replaced. Both ways end in one Bank, so the confirmation, the transfer and the messages are
// the same for the two.
void BankEditorWindow::sendBank(bool selectedOnly) {
    // As saved: each program to the slot its number names.
    model::Bank bank = document_->saved();
    if (selectedOnly) {
        std::vector<model::Program> programs;
        for (const std::size_t slot : selectedSlots()) {
            if (document_->slot(slot)) programs.push_back(*document_->slot(slot));
        }
        if (programs.empty()) return say(tr("Select the programs to send."));
        bank = model::Bank(std::move(programs));
    } else if (bank.empty()) {
        return services_.showMessage(tr("Error"), tr("The bank holds no program."), 3);
    }
    const QString places = QString::fromStdString(midi::slotsReplacedBy(bank));
    // Asked before the transfer starts: on a refusal nothing has gone to the synth.
    if (!services_.messages().confirm(tr("Send to the synth"),
                                    tr("The synth on channel %1 stores these programs at %2, replacing what is "
                                       "there. Send them?")
                                        .arg(channel->value())
                                        .arg(places))) {
        return;
    }
    // Written by the work and read by the finish handler below, which is why both hold a share of
    // it.
    auto result = std::make_shared<midi::SendResult>();
    midi::SendRequest request;
    request.device = model::deviceByteForChannel(channel->value());
    request.verify = verifyAfterSending->isChecked();
    // The read back is a phase of its own, said when it starts.
    const auto readingBack = [this, text = tr("Reading %1 back from the synth\u2026").arg(places)] {
        transferStatus->setText(text);
    };
    // True only if the transfer really started, and reset when it ends. mayClose() reads it to
    // tell a send, which it asks about before stopping, from a receive, which it does not. The
    // input port is asked for only when the programs are to be read back.
    sending_ = startTransfer(tr("Sending %1\u2026").arg(places),
                  request.verify ? midi::Directions::Both : midi::Directions::OutputOnly,
                  [result, request, bank = std::move(bank), job = transfer_, readingBack](
                      midi::Link& link, const BackgroundJob::Progress& progress, const std::atomic<bool>& cancel) {
                      bool verifying = false;
                      const BackgroundJob::Progress verification = [&](std::size_t done, std::size_t total) {
                          // The first report of the verification changes the text, and the
                          // exchange sees to it that later ones do not. It goes through post()
                          // because this runs on the job's thread, where the label must not be
                          // touched.
                          if (!std::exchange(verifying, true)) job->post(readingBack);
                          progress(done, total);
                      };
                      *result = midi::sendBank(link, bank, request, progress, verification, &cancel);
                  },
                  [this, result, places] {
                      const midi::MidiOutcome outcome = midi::outcomeOf(*result);
                      if (!outcome.ok()) return services_.showMessage(outcome);
                      // A verification is part of the result only if one was made, so the message
                      // does not claim a reading back that did not happen.
                      say(result->verification ? tr("Sent %1 to the synth and read every program back.").arg(places)
                                               : tr("Sent %1 to the synth.").arg(places));
                  });
}

// The slot is settled before the transfer starts. Moving the selection while the sound arrives
// does not change where it goes.
void BankEditorWindow::getSynthSound() {
    const model::Selection selected = selectedSlots();
    if (selected.empty()) return say(tr("Select the slot to receive the synth's sound into."));
    const std::size_t slot = selected.front();
    auto received = std::make_shared<midi::Received>();
    startTransfer(tr("Receiving the synth's sound\u2026"), midi::Directions::Both,
                  [received, device = model::deviceByteForChannel(channel->value())](
                      midi::Link& link, const BackgroundJob::Progress&, const std::atomic<bool>&) {
                      *received = midi::receiveEditBuffer(link, device);
                  },
                  [this, received, slot] {
                      if (received->failure) return services_.showMessage(*received->failure);
                      const std::vector<model::Program>& came = received->programs.programs();
                      // No failure was reported and yet there is no program: without this test the
                      // line below would take the first element of an empty list.
                      if (came.empty()) return say(tr("The synth sent no sound."));
                      // A paste: the edit buffer becomes the slot's program dump.
                      if (!document_->paste(slot, {model::Slot(came.front())})) return;
                      say(tr("The synth's sound is in %1: undo takes it back.")
                              .arg(QString::fromStdString(model::slotName(model_->bankByte(), slot))));
                  });
}

// Unlike receiveBank(), this does nothing with part of a bank: programs that failed to arrive
// would be listed as present only here, though the synth may hold them.
void BankEditorWindow::compareWithSynth() {
    receiveShownBank(tr("Receiving bank %1 to compare\u2026").arg(bankLetter->currentText()),
                     [this](const midi::Received& received, std::uint8_t bank) {
                         if (received.cancelled) return say(tr("Comparison cancelled."));
                         if (received.failure) return services_.showMessage(*received.failure);
                         showComparison(received.programs, bank);
                     });
}

// The bank byte is the one asked for when the transfer began, so the lines name the synth's slots
// correctly even if the letter shown has changed since.
void BankEditorWindow::showComparison(const model::Bank& synth, std::uint8_t bank) {
    // Slot by slot, as a send would store them: each program at its number.
    std::vector<model::Slot> onSynth(model::BankDocument::kSlots);
    for (const model::Program& program : synth.programs()) {
        const std::uint8_t number = program.number().value_or(0);
        if (number < onSynth.size()) onSynth[number] = program;
    }
    // The synth's bank is passed first, so in the results A stands for the synth and B for this
    // window.
    const tools::Comparison comparison = tools::compareSlots(onSynth, document_->allSlots());
    std::vector<QString> differences(comparison.positions.size());
    comparisonList->clear();
    std::size_t same = 0;
    for (const tools::PositionComparison& p : comparison.positions) {
        const QString synthName = QString::fromStdString(p.nameA).trimmed();
        const QString bankName = QString::fromStdString(p.nameB).trimmed();
        // Slots that are the same leave this text empty, which the model takes as not marked.
        QString& difference = differences[p.position];
        switch (p.match) {
            // The continue goes on with the loop, not just out of the switch, so a slot that is
            // the same is counted but gets no line in the list.
            case tools::PositionMatch::Same: ++same; continue;
            case tools::PositionMatch::RenamedOnly:
                difference = tr("renamed, \u201C%1\u201D on the synth, \u201C%2\u201D here").arg(synthName, bankName);
                break;
            case tools::PositionMatch::Different:
                difference = tr("different, \u201C%1\u201D on the synth, \u201C%2\u201D here").arg(synthName, bankName);
                break;
            case tools::PositionMatch::OnlyInA: difference = tr("only on the synth, \u201C%1\u201D").arg(synthName); break;
            case tools::PositionMatch::OnlyInB: difference = tr("only here, \u201C%1\u201D").arg(bankName); break;
        }
        const QString slot = QString::fromStdString(model::slotName(bank, static_cast<std::uint8_t>(p.position)));
        auto* line = new QListWidgetItem(tr("%1: %2").arg(slot, difference), comparisonList);
        // The click handler set in build() selects by this position, as the line's row says
        // nothing about the slot.
        line->setData(Qt::UserRole, QVariant::fromValue(p.position));
    }
    const QString summary = tr("%1 of %2 slots are the same on the synth and here.")
                                .arg(same)
                                .arg(comparison.positions.size());
    model_->markDifferences(std::move(differences));
    // Replaces the whole text, including any remark that an earlier comparison was out of date.
    comparisonSummary->setText(summary);
    // With every slot the same there are no lines, and the summary stands alone.
    comparisonList->setVisible(comparisonList->count() > 0);
    comparisonDock->show();
    comparisonDock->raise();
    say(summary);
}

void BankEditorWindow::exportNames() {
    // Every open bank, each at the letter of its programs until told another.
    QStringList titles;
    std::vector<exporting::NamedBank> banks;
    // The titles and the banks are filled in step, so one index finds both. An editor without
    // programs is included too, with an empty list of names.
    for (BankEditorWindow* editor : openEditors()) {
        titles << editor->windowTitle().remove(QStringLiteral("[*]"));
        exporting::NamedBank bank{editor->document().bankByte(), {}};
        const std::vector<model::Slot>& placed = editor->document().allSlots();
        for (std::size_t k = 0; k < placed.size(); ++k) {
            if (placed[k]) bank.programs.push_back({static_cast<std::uint8_t>(k), placed[k]->name()});
        }
        banks.push_back(std::move(bank));
    }
    exportNamesForDaw(services_, titles, std::move(banks), this);
}

void BankEditorWindow::openAnother() {
    const OptionalPath file = services_.prompts().openFile(tr("Open a bank"), services_.sysExFilter());
    if (!file) return;
    // As every window opens one: a file open already comes to the front.
    services_.openBankEditor(*file);
}

// Built anew each time the menu opens, so files opened or forgotten in another window are taken
// into account.
void BankEditorWindow::listRecentFiles(QMenu* menu) {
    menu->clear();
    const std::filesystem::path& settings = services_.app().windowSettingsFile;
    int shown = 0;
    for (const std::filesystem::path& recent : recentFiles(settings)) {
        // A file moved or deleted since is left out.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(recent, ignored)) continue;
        ++shown;
        QString name = toText(recent.filename());
        // The digit is the access key: entries 1 to 9 have their own and the tenth gets 0. An
        // ampersand in the file name is doubled, as a single one would be taken for another access
        // key.
        QAction* open = menu->addAction(tr("&%1 %2").arg(shown % 10).arg(name.replace(u'&', QStringLiteral("&&"))));
        open->setObjectName(QStringLiteral("bankRecent%1").arg(shown));
        open->setToolTip(toText(recent));
        open->setStatusTip(toText(recent));
        connect(open, &QAction::triggered, this, [this, recent] { services_.openBankEditor(recent); });
    }
    if (shown == 0) menu->addAction(tr("No recent files"))->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction(tr("&Clear the list"));
    clear->setObjectName(QStringLiteral("bankRecentClear"));
    clear->setEnabled(shown > 0);
    connect(clear, &QAction::triggered, this, [this] { forgetRecentFiles(services_.app().windowSettingsFile); });
}

// Built anew at each opening: two entries for the MIDI system, a separator, then the devices found
// for the system now in use. Choosing a system changes that alone, and its devices are listed when
// the menu is next opened.
void BankEditorWindow::listPorts(QMenu* menu) {
    menu->clear();
    const SynthPort current = session_->port();
    for (const auto& [api, name] : {std::pair(midi::MidiApi::Alsa, tr("ALSA")), std::pair(midi::MidiApi::Jack, tr("JACK"))}) {
        QAction* choice = menu->addAction(name, this, [this, api = api] {
            // Read when the entry is chosen, not when the menu was built, so that only the system
            // is replaced in whatever port is set by then.
            SynthPort port = session_->port();
            port.api = api;
            choosePort(port);
        });
        choice->setCheckable(true);
        choice->setChecked(current.api == api);
    }
    menu->addSeparator();
    // Listing the devices can throw. The reason then appears as a disabled entry, and the two
    // systems above remain, so the user can switch to the other.
    try {
        for (const midi::Device& device : midi::listDevices(current.api)) {
            const QString name = QString::fromStdString(device.name);
            QAction* choice = menu->addAction(name, this, [this, device = device.name] {
                // A device chosen here has its own ports.
                choosePort({session_->port().api, device, {}});
            });
            choice->setCheckable(true);
            choice->setChecked(device.name == current.device);
        }
    } catch (const std::exception& error) {
        menu->addAction(QString::fromStdString(error.what()))->setEnabled(false);
    }
    // Three actions are the two systems and the separator, so no device was found. After an error
    // there are four, and this line does not appear below it.
    if (menu->actions().size() == 3) menu->addAction(tr("No MIDI port: connect the synth"))->setEnabled(false);
}

bool BankEditorWindow::hasPort() const { return session_->port().chosen(); }

// The session is changed first, because updateListening() asks it whether a port is chosen. The
// settings are then read, altered in the fields of the port and written back, so the rest of them
// stays.
void BankEditorWindow::choosePort(const SynthPort& port) {
    session_->choose(port);
    updateListening();
    // The channel remembered is the Synth window's; this window's belongs to the bank.
    SynthSettings settings = rememberedSynth(services_.app().synthSettingsFile, 1);
    settings.api = port.api;
    settings.port = QString::fromStdString(port.device);
    settings.input = QString::fromStdString(port.ports.input);
    settings.output = QString::fromStdString(port.ports.output);
    rememberSynth(services_.app().synthSettingsFile, settings);
}

// Of several selected slots the first is played. The checks here are what play() relies on, as it
// takes the slot's program without testing for an empty one.
void BankEditorWindow::audition() {
    const model::Selection selected = selectedSlots();
    if (selected.empty() || !document_->slot(selected.front())) return say(tr("Select a program to hear it."));
    if (!hasPort()) return say(tr("Choose the synth in Synth \u2192 MIDI port first."));
    play(selected.front());
}

void BankEditorWindow::play(std::size_t slot) {
    // An edit-buffer dump: the synth plays it and stores it in no slot.
    audition_->play(*document_->slot(slot), model::deviceByteForChannel(channel->value()),
                    midi::SoundPlace{document_.get(), slot});
}

// Goes back by undoing step by step and not by reading the file again, so the steps left behind
// can still be redone.
void BankEditorWindow::revert() {
    if (document_->history().isClean()) return;
    if (!services_.messages().confirm(tr("Revert"), tr("Undo every change since the bank was last saved?"))) return;
    model::CommandStack& history = document_->history();
    // The saved point may lie on either side of the present one. Saved at step 5 and now at 8,
    // three steps are undone; after undoing to 3, two are redone. There is no saved point when the
    // history no longer contains it, and then nothing is touched.
    const std::optional<std::size_t> saved = history.cleanIndex();
    if (!saved) return say(tr("The saved bank is no longer in the history: close without saving and open it again."));
    while (history.index() > *saved) history.undo();
    while (history.index() < *saved) history.redo();
}

// An ignored event keeps the window open. An accepted one also deletes it, as build() set it to be
// deleted on closing.
void BankEditorWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) return event->ignore();
    event->accept();
}

bool BankEditorWindow::mayClose() {
    // Whether to stop the send first: its answer may make the other moot.
    // A receive stopped loses nothing of the user's; a send stopped does.
    if (transfer_->running() && sending_ && !mayStopSending(services_.messages(), *transfer_)) return false;
    if (holdsUnsaved()) {
        const QString name = file_.empty() ? tr("Untitled") : toText(file_.filename());
        // Only a save that succeeded or an explicit discard lets the window close. Cancelling the
        // question, or the file prompt inside save(), keeps it open with its changes.
        switch (services_.messages().askAboutUnsaved(tr("Unsaved changes"),
                                                   tr("Save the changes to %1 before closing?").arg(name))) {
            case MessageDisplay::Unsaved::Save:
                if (!save()) return false;
                break;
            case MessageDisplay::Unsaved::Discard: break;
            case MessageDisplay::Unsaved::Cancel: return false;
        }
    }
    return true;
}

}  // namespace orbelune::ui
