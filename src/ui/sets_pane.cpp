// SPDX-License-Identifier: MIT
#include "ui/sets_pane.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "library/set_bank.h"
#include "library/sound_marks.h"
#include "ui/bank_editor_window.h"
#include "ui/marks_copy_warning.h"
#include "ui/name_text.h"
#include "ui/program_clipboard.h"
#include "ui/window_services.h"

namespace orbelune::ui {

// Shows one of the library's sets as a numbered list and lets the user make, fill, reorder,
// delete, open and send it. The library holds the order: a change goes to the library from
// writer_, and the list is then built again from the one reader_ gives. SetSoundsList moves no
// rows itself; it turns drops into moveAsked and programsDropped, which the pane answers as it
// does its buttons and shortcuts. Exceptions from the library are caught in the pane and passed on
// as text through said.
SetSoundsList::SetSoundsList(QWidget* parent) : QListWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Two kinds of drag are welcome: the list's own rows, to reorder them, and programs from
// elsewhere, known by their MIME type.
void SetSoundsList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this || event->mimeData()->hasFormat(QString::fromLatin1(kProgramsMimeType))) {
        event->acceptProposedAction();
    }
}

// Qt asks again while the drag moves, so the test must stay the same as on entering; otherwise a
// drag let in could be turned away over the rows.
void SetSoundsList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this || event->mimeData()->hasFormat(QString::fromLatin1(kProgramsMimeType))) {
        event->acceptProposedAction();
    }
}

void SetSoundsList::dropEvent(QDropEvent* event) {
    if (event->source() == this) {
        const QModelIndex at = indexAt(event->position().toPoint());
        // A drop on no row, as in the space below the last one, means the end: with five sounds
        // that is row 4.
        const int to = at.isValid() ? at.row() : count() - 1;
        // The list is shown again from the library; the drag itself moves nothing.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // With single selection the dragged row is the current one. The signal comes last because
        // its receiver clears and refills this very list.
        if (currentRow() >= 0 && to != currentRow()) emit moveAsked(currentRow(), to);
        return;
    }
    const std::optional<std::vector<model::Slot>> programs = slotsOfMime(event->mimeData());
    // Foreign or damaged data leave the event ignored, so the drag's source learns that nothing
    // was taken.
    if (!programs) return event->ignore();
    // Reported as a copy, so that a source which removes what it moves keeps its programs.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit programsDropped(*programs);
}

// The three functions are kept and called at each use, so the library and the selection are those
// of that moment. When reader_ or writer_ returns null, the action ends without a message. Nothing
// is read from the library here; reload fills the chooser.
SetsPane::SetsPane(const WindowServices& services, std::function<library::Library*()> reader,
                   std::function<library::Library*()> writer, std::function<std::vector<model::Slot>()> selected,
                   QWidget* parent)
    : QWidget(parent),
      services_(services),
      reader_(std::move(reader)),
      writer_(std::move(writer)),
      selected_(std::move(selected)) {
    setChooser = new QComboBox(this);
    setChooser->setObjectName(QStringLiteral("setChooser"));
    setChooser->setPlaceholderText(tr("No set yet"));
    newSetField = new QLineEdit(this);
    newSetField->setObjectName(QStringLiteral("newSetField"));
    newSetField->setPlaceholderText(tr("A new set's name, then Enter"));
    deleteSetButton = new QPushButton(tr("Delete set"), this);
    deleteSetButton->setObjectName(QStringLiteral("deleteSetButton"));
    setSounds = new SetSoundsList(this);
    setSounds->setObjectName(QStringLiteral("setSounds"));
    setSounds->setToolTip(tr("Drag programs here from the table or a bank editor; drag a sound to another place"));
    addSelectedButton = new QPushButton(tr("Add selected"), this);
    addSelectedButton->setObjectName(QStringLiteral("addToSetButton"));
    addSelectedButton->setToolTip(tr("Put the programs selected in the table at the end of the set"));
    removeSoundButton = new QPushButton(tr("Remove"), this);
    removeSoundButton->setObjectName(QStringLiteral("removeFromSetButton"));
    openSetButton = new QPushButton(tr("Open in bank editor"), this);
    openSetButton->setObjectName(QStringLiteral("openSetButton"));
    sendBankLetter = new QComboBox(this);
    sendBankLetter->setObjectName(QStringLiteral("sendSetBankLetter"));
    // The order matters: sendToSynth uses the index of the letter as the bank byte, A as 0 up to H
    // as 7.
    for (char letter = 'A'; letter <= 'H'; ++letter) sendBankLetter->addItem(QString(QChar::fromLatin1(letter)));
    sendSetButton = new QPushButton(tr("Send to the synth as bank\u2026"), this);
    sendSetButton->setObjectName(QStringLiteral("sendSetButton"));
    sendSetButton->setToolTip(tr("Sound N of the set to program N of the bank chosen, after a question that names "
                                 "the programs it replaces"));

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(setChooser, 1);
    chooser->addWidget(deleteSetButton);
    auto* soundButtons = new QHBoxLayout;
    soundButtons->addWidget(addSelectedButton);
    soundButtons->addWidget(removeSoundButton);
    soundButtons->addStretch(1);
    auto* send = new QHBoxLayout;
    send->addWidget(openSetButton);
    send->addStretch(1);
    send->addWidget(sendSetButton);
    send->addWidget(sendBankLetter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooser);
    layout->addWidget(newSetField);
    layout->addWidget(setSounds, 1);
    layout->addLayout(soundButtons);
    layout->addLayout(send);

    auto* up = new QAction(tr("Move up"), this);
    up->setObjectName(QStringLiteral("setMoveUp"));
    up->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    // The three shortcuts work only while the list has the focus; otherwise Delete pressed in the
    // name field could take a sound out of the set.
    up->setShortcutContext(Qt::WidgetShortcut);
    setSounds->addAction(up);
    auto* down = new QAction(tr("Move down"), this);
    down->setObjectName(QStringLiteral("setMoveDown"));
    down->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    down->setShortcutContext(Qt::WidgetShortcut);
    setSounds->addAction(down);
    auto* remove = new QAction(tr("Remove from the set"), this);
    remove->setObjectName(QStringLiteral("setRemove"));
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    setSounds->addAction(remove);
    // Qt makes the list's context menu from the three actions added above, so a further action
    // added to the list appears there too.
    setSounds->setContextMenuPolicy(Qt::ActionsContextMenu);

    // This also fires when code changes the index; showSet relies on it, and reload has to block
    // it.
    connect(setChooser, &QComboBox::currentIndexChanged, this, &SetsPane::showSounds);
    connect(newSetField, &QLineEdit::returnPressed, this, &SetsPane::makeSet);
    connect(deleteSetButton, &QPushButton::clicked, this, &SetsPane::deleteSet);
    connect(addSelectedButton, &QPushButton::clicked, this, [this] { addPrograms(selected_()); });
    connect(removeSoundButton, &QPushButton::clicked, this, &SetsPane::removeSelected);
    connect(remove, &QAction::triggered, this, &SetsPane::removeSelected);
    connect(up, &QAction::triggered, this, [this] { moveSelected(-1); });
    connect(down, &QAction::triggered, this, [this] { moveSelected(1); });
    connect(setSounds, &SetSoundsList::programsDropped, this, &SetsPane::addPrograms);
    connect(setSounds, &SetSoundsList::moveAsked, this, &SetsPane::move);
    connect(openSetButton, &QPushButton::clicked, this, &SetsPane::openInBankEditor);
    connect(sendSetButton, &QPushButton::clicked, this, &SetsPane::sendToSynth);
}

// The chooser's text is the only record of which set is shown. It is empty when no set is chosen,
// as the placeholder does not count, and the actions test for that.
QString SetsPane::currentSet() const { return setChooser->currentText(); }

// Reads the names of the sets again and stays on the set shown if it still exists. The names are
// fetched before the chooser is cleared, so a failed read leaves the pane as it was.
void SetsPane::reload() {
    const QString shown = currentSet();
    library::Library* index = reader_();
    if (!index) return;
    std::vector<std::pair<std::string, std::size_t>> sets;
    try {
        sets = index->sets();
    } catch (const std::exception& error) {
        return emit said(tr("The sets cannot be read: %1").arg(QString::fromStdString(error.what())));
    }
    // Clearing, adding and selecting would each be able to run showSounds on a half-filled
    // chooser. They are silenced, and the one call at the end does the work.
    const QSignalBlocker quiet(setChooser);
    setChooser->clear();
    for (const auto& [name, count] : sets) setChooser->addItem(QString::fromStdString(name));
    const int again = setChooser->findText(shown);
    // A set that is gone, as after deleteSet, gives way to the first one; with no sets left the
    // index is -1 and the placeholder shows.
    setChooser->setCurrentIndex(again >= 0 ? again : (setChooser->count() > 0 ? 0 : -1));
    showSounds();
}

// The list follows through the chooser's signal. An unknown name changes nothing, and the set
// already shown is not read again.
void SetsPane::showSet(const QString& name) {
    const int at = setChooser->findText(name);
    if (at >= 0) setChooser->setCurrentIndex(at);
}

// Rebuilds the list from the library for the current set. The changes to a set end here, as does a
// new choice in the chooser.
void SetsPane::showSounds() {
    const int selected = setSounds->currentRow();
    setSounds->clear();
    const bool any = !currentSet().isEmpty();
    // Without a set these have nothing to act on. The name field stays usable, since it is the way
    // to a first set.
    for (QWidget* needsASet : std::initializer_list<QWidget*>{deleteSetButton, setSounds, addSelectedButton,
                                                              removeSoundButton, openSetButton, sendSetButton}) {
        needsASet->setEnabled(any);
    }
    if (!any) return;
    library::Library* index = reader_();
    if (!index) return;
    std::optional<std::vector<library::SetSound>> sounds;
    try {
        sounds = index->setSounds(currentSet().toStdString());
    } catch (const std::exception& error) {
        return emit said(tr("The set cannot be read: %1").arg(QString::fromStdString(error.what())));
    }
    if (!sounds) return;
    for (std::size_t k = 0; k < sounds->size(); ++k) {
        // Shown from 1, while rows and the library's positions count from 0: row 0 reads "1" and
        // its name.
        setSounds->addItem(QStringLiteral("%1  %2").arg(k + 1).arg(QString::fromStdString((*sounds)[k].name).trimmed()));
    }
    // The row number is kept, not the sound. With five sounds, removing row 2 selects the one that
    // moved up into it; removing row 4 leaves four, and min(4, 3) selects row 3.
    if (selected >= 0 && setSounds->count() > 0) setSounds->setCurrentRow(std::min(selected, setSounds->count() - 1));
}

void SetsPane::makeSet() {
    const QString name = newSetField->text().trimmed();
    if (name.isEmpty()) return;
    if (const std::optional<std::string> refusal = library::refusalOfSetName(name.toStdString())) {
        return emit said(
            tr("\u201C%1\u201D cannot name a set: %2.").arg(shownText(name), QString::fromStdString(*refusal)));
    }
    library::Library* index = writer_();
    if (!index) return;
    try {
        // Adding an empty list of sounds under the name is what makes the set.
        if (!index->addToSet(name.toStdString(), {})) return;
    } catch (const std::exception& error) {
        return emit said(tr("The set cannot be made: %1").arg(QString::fromStdString(error.what())));
    }
    // Cleared only after success, so a refused name stays in the field to be corrected.
    newSetField->clear();
    reload();
    // Must follow reload: the chooser has to hold the new name before it can be found there.
    showSet(name);
    emit said(withMarksCopyWarning(
        *index, tr("Drag programs into the set \u201C%1\u201D, or select them and press Add selected.").arg(name)));
}

void SetsPane::deleteSet() {
    // Held in a local because reload moves the chooser to another set before the last message
    // names this one.
    const QString name = currentSet();
    if (name.isEmpty()) return;
    if (!services_.messages().confirm(tr("Delete the set"),
                                      tr("Delete the set \u201C%1\u201D of %2 sounds? The sounds stay in the library.")
                                          .arg(name)
                                          .arg(setSounds->count()))) {
        return;
    }
    // The writer is asked for only after the user's yes, so a declined question does not touch the
    // library.
    library::Library* index = writer_();
    if (!index) return;
    try {
        (void)index->deleteSet(name.toStdString());
    } catch (const std::exception& error) {
        return emit said(tr("The set cannot be deleted: %1").arg(QString::fromStdString(error.what())));
    }
    reload();
    emit said(withMarksCopyWarning(*index, tr("The set \u201C%1\u201D is deleted.").arg(name)));
}

// Both the Add selected button and drops on the list end here. Empty slots are passed over, and a
// selection of nothing else counts as no selection.
void SetsPane::addPrograms(const std::vector<model::Slot>& programs) {
    const QString name = currentSet();
    if (name.isEmpty()) return emit said(tr("Make a set first: type its name above its list."));
    std::vector<library::SetSound> sounds;
    for (const model::Slot& program : programs) {
        if (!program) continue;
        sounds.push_back(library::setSoundOf(*program));
    }
    if (sounds.empty()) return emit said(tr("Select the programs to put in the set."));
    library::Library* index = writer_();
    if (!index) return;
    try {
        // A false result is told to the user as a full set; other failures arrive as exceptions.
        if (!index->addToSet(name.toStdString(), sounds)) {
            return emit said(tr("A set holds %1 sounds at most, a bank's worth.").arg(library::Library::kSetSize));
        }
    } catch (const std::exception& error) {
        return emit said(tr("The set cannot be changed: %1").arg(QString::fromStdString(error.what())));
    }
    showSounds();
    // New sounds go to the end, so this selects the last one added and scrolls to it.
    setSounds->setCurrentRow(setSounds->count() - 1);
    emit said(withMarksCopyWarning(*index, sounds.size() == 1
                                               ? tr("1 sound put in \u201C%1\u201D.").arg(name)
                                               : tr("%1 sounds put in \u201C%2\u201D.").arg(sounds.size()).arg(name)));
}

void SetsPane::removeSelected() {
    const int row = setSounds->currentRow();
    if (row < 0) return emit said(tr("Select the sound to take out of the set."));
    library::Library* index = writer_();
    if (!index) return;
    try {
        (void)index->removeFromSet(currentSet().toStdString(), static_cast<std::size_t>(row));
    } catch (const std::exception& error) {
        return emit said(tr("The set cannot be changed: %1").arg(QString::fromStdString(error.what())));
    }
    showSounds();
    // A removal shows in the list and needs no message; with an empty text passed in, only a
    // warning is left to say.
    if (const QString warning = withMarksCopyWarning(*index, {}); !warning.isEmpty()) emit said(warning);
}

// Serves drags and the move actions alike. Negative rows must be turned away before the casts
// below, where -1 would become a huge position.
void SetsPane::move(int from, int to) {
    if (from < 0 || to < 0 || from == to) return;
    library::Library* index = writer_();
    if (!index) return;
    try {
        if (!index->moveInSet(currentSet().toStdString(), static_cast<std::size_t>(from), static_cast<std::size_t>(to))) {
            return;
        }
    } catch (const std::exception& error) {
        return emit said(tr("The set cannot be changed: %1").arg(QString::fromStdString(error.what())));
    }
    showSounds();
    // showSounds has selected the old row number again, so the selection is moved after the sound;
    // pressing Alt+Down repeatedly then carries the same sound on.
    setSounds->setCurrentRow(to);
    if (const QString warning = withMarksCopyWarning(*index, {}); !warning.isEmpty()) emit said(warning);
}

void SetsPane::moveSelected(int by) {
    const int row = setSounds->currentRow();
    // The ends do not wrap: moving up from row 0 would give -1, and moving down from the last row
    // would give the count, so both do nothing.
    if (row < 0 || row + by < 0 || row + by >= setSounds->count()) return;
    move(row, row + by);
}

// Builds a bank from the set and returns its editor, or null when none was opened. Both the open
// and the send button come through here, and only sending passes a bank byte.
BankEditorWindow* SetsPane::openAsBank(std::optional<std::uint8_t> bankByte) {
    const QString name = currentSet();
    if (name.isEmpty()) return nullptr;
    library::Library* index = reader_();
    if (!index) return nullptr;
    std::optional<library::SetAsSlots> made;
    try {
        made = library::slotsOfSet(*index, name.toStdString());
    } catch (const std::exception& error) {
        emit said(tr("The set cannot be read: %1").arg(QString::fromStdString(error.what())));
        return nullptr;
    }
    if (!made) return nullptr;
    // With all three of three sounds missing there would be only empty slots, so nothing opens;
    // with two missing the editor opens and the gaps are named below.
    if (made->programs.empty() || made->missing.size() == made->programs.size()) {
        emit said(made->programs.empty() ? tr("The set \u201C%1\u201D holds no sound yet.").arg(name)
                                      : tr("No file holds the sounds of \u201C%1\u201D any more.").arg(name));
        return nullptr;
    }
    // The programs are moved away here, so the tests on them must stay above; the list of missing
    // sounds is separate and still usable.
    BankEditorWindow* editor = services_.openBankEditor(std::move(made->programs));
    if (!editor) return nullptr;
    editor->setUntitledName(name);
    // Without a bank byte the new document keeps the bank it came with.
    if (bankByte) (void)editor->document().setBank(*bankByte);
    if (!made->missing.empty()) {
        QStringList gone;
        for (const auto& [position, missing] : made->missing) {
            // Positions count from 0, so a sound missing at position 4 is named as 5, the number
            // the list shows.
            gone << QStringLiteral("%1 \u201C%2\u201D").arg(position + 1).arg(QString::fromStdString(missing.name).trimmed());
        }
        emit said(tr("No file holds these sounds any more; their slots are empty: %1").arg(gone.join(QStringLiteral(", "))));
    }
    return editor;
}

void SetsPane::openInBankEditor() { (void)openAsBank(std::nullopt); }

void SetsPane::sendToSynth() {
    // The index is 0 to 7, so the letter C gives 2. The chooser selects A when its first item is
    // added, so there is an index from the start.
    const auto bankByte = static_cast<std::uint8_t>(sendBankLetter->currentIndex());
    // The bank editor sends it, asking first and showing the transfer: the
    // user sees what goes, and may save it too.
    if (BankEditorWindow* editor = openAsBank(bankByte)) editor->sendBank(false);
}

}  // namespace orbelune::ui
