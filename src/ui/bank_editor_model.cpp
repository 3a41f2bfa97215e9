// SPDX-License-Identifier: MIT
#include "ui/bank_editor_model.h"

#include <QBrush>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>
#include <QUrl>
#include <algorithm>
#include <set>

#include "model/parameters.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "model/slot_names.h"
#include "tools/bank_creator.h"
#include "tools/renamer.h"
#include "ui/name_text.h"
#include "ui/path_text.h"
#include "ui/program_clipboard.h"

namespace orbelune::ui {

// Presents one bank document as a Qt table and turns edits and drops into calls on that document.
// data() reads the slots afresh; setData() and dropMimeData() rename, move or paste, and the
// slotsChanged callback set here tells the views which rows to reread. Two vectors sit beside the
// document: saved_, the snapshot that changed slots are found against, and differences_, the
// comparison texts, dropped at the first change after a comparison. The document is held by
// reference and has to outlive the model, whose destructor clears the callback in it.
BankEditorModel::BankEditorModel(model::BankDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document), saved_(document.allSlots()) {
    document_.slotsChanged = [this](std::size_t first, std::size_t last) {
        // An empty differences_ means no comparison is shown. Emptying it here makes
        // differencesOutdated go out once per comparison, at the first change, and not again for
        // the edits that follow.
        if (!differences_.empty()) {
            markDifferences({});
            emit differencesOutdated();
        }
        emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), ColumnCount - 1));
    };
}

// The position in the vector is the slot, and an empty vector clears the marks. The whole table is
// announced as changed, because old and new marks can lie on different rows and the tint covers a
// row in all its columns.
void BankEditorModel::markDifferences(std::vector<QString> differences) {
    differences_ = std::move(differences);
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// A row beyond the vector counts as unmarked, which is what lets an empty vector stand for no
// comparison. With the texts {"", "renamed"}, row 1 is marked while rows 0 and 2 are not.
bool BankEditorModel::marksDifference(int row) const {
    const auto slot = static_cast<std::size_t>(row);
    return slot < differences_.size() && !differences_[slot].isEmpty();
}

// The callback captured this model, so it must not stay behind in a document that lives on.
BankEditorModel::~BankEditorModel() { document_.slotsChanged = nullptr; }

// The letter is kept for naming slots and the document is not touched. Only the Slot column is
// announced, as it alone is worked out from bankByte().
void BankEditorModel::setBankLetter(char letter) {
    letter_ = letter;
    emit dataChanged(index(0, SlotColumn), index(rowCount() - 1, SlotColumn));
}

void BankEditorModel::markSaved() {
    saved_ = document_.allSlots();
    emit dataChanged(index(0, StateColumn), index(rowCount() - 1, StateColumn));
}

// Compares the slot with the snapshot instead of counting edits, so a slot brought back to what
// was saved, by undo for instance, stops counting as changed.
bool BankEditorModel::changedSinceSaved(int row) const {
    const auto slot = static_cast<std::size_t>(row);
    return slot < saved_.size() && document_.slot(slot) != saved_[slot];
}

int BankEditorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(model::BankDocument::kSlots);
}

int BankEditorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// The comparison marks are looked at first, so on a marked row the difference is the tip in each
// column, ahead of the State column's own tip. Display and edit roles share one answer, so the
// name field opens with the name as shown.
QVariant BankEditorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const model::Slot& slot = document_.slot(row);
    if (marksDifference(index.row())) {
        // A tint of the selection's colour reads on light and dark themes alike.
        if (role == Qt::BackgroundRole) {
            QColor tint = QGuiApplication::palette().color(QPalette::Highlight);
            // 70 of 255 is a little over a quarter opaque, which leaves the row's own background
            // showing through.
            tint.setAlpha(70);
            return QBrush(tint);
        }
        if (role == Qt::ToolTipRole) return differences_[row];
    }
    if (role == Qt::ToolTipRole && index.column() == StateColumn) {
        if (!slot) return tr("Empty: a save skips this slot");
        if (changedSinceSaved(index.row())) return tr("Changed since the bank was opened or saved");
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
        case SlotColumn: return QString::fromStdString(model::slotName(bankByte(), static_cast<std::size_t>(row)));
        case NameColumn: return slot ? shownName(slot->name()) : QString();
        case CategoryColumn: {
            const std::optional<std::string> category = slot ? model::categoryText(*slot) : std::nullopt;
            return category ? QString::fromStdString(*category) : QString();
        }
        case StateColumn:
            if (!slot) return tr("empty");
            return changedSinceSaved(index.row()) ? tr("changed") : QString();
        default: return {};
    }
}

QVariant BankEditorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case SlotColumn: return tr("Slot");
        case NameColumn: return tr("Name");
        case CategoryColumn: return tr("Category");
        case StateColumn: return tr("State");
        default: return {};
    }
}

// Dropping is allowed even on an invalid index, which stands for the space between or below the
// rows. An empty slot can take a drop, but it cannot be dragged or renamed, as it holds no
// program.
Qt::ItemFlags BankEditorModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
    if (!index.isValid() || !document_.slot(static_cast<std::size_t>(index.row()))) return flags;
    flags |= Qt::ItemIsDragEnabled;
    return index.column() == NameColumn ? flags | Qt::ItemIsEditable : flags;
}

// No dataChanged is emitted here: a rename that takes effect comes back through the document's
// slotsChanged.
bool BankEditorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != NameColumn || index.row() >= rowCount()) return false;
    const std::string name = value.toString().toStdString();
    // The name as shown is padded; what the user left of it is the name.
    std::string typed = name;
    // For "Lead  " the last other character is at 3, so the text is cut from 4 on. In a text of
    // spaces alone nothing is found, npos + 1 wraps to 0 and the whole text goes, leaving the
    // empty name for the rule to judge.
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (std::optional<tools::reason::BadName> refusal = tools::refusalOfName(typed)) {
        emit refused(*refusal);
        return false;
    }
    return document_.rename(static_cast<std::size_t>(index.row()), typed);
}

Qt::DropActions BankEditorModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }
Qt::DropActions BankEditorModel::supportedDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

QStringList BankEditorModel::mimeTypes() const {
    return {QString::fromLatin1(kProgramsMimeType), QString::fromLatin1(kRowsMimeType), QStringLiteral("text/uri-list")};
}

// The view passes an index for each selected cell, so the set reduces them to distinct rows in
// ascending order. Rows 2 and 4 give a marker of the form "address 2 4".
QMimeData* BankEditorModel::mimeData(const QModelIndexList& indexes) const {
    std::set<int> rows;
    for (const QModelIndex& index : indexes) rows.insert(index.row());
    model::Selection selection(rows.begin(), rows.end());
    QMimeData* data = mimeOfSlots(document_.copy(selection));
    // The document's address serves as an identity, compared as text at the drop and not turned
    // back into a pointer.
    QByteArray marker = QByteArray::number(reinterpret_cast<quintptr>(&document_));
    for (const int row : rows) marker.append(' ').append(QByteArray::number(row));
    data->setData(QString::fromLatin1(kRowsMimeType), marker);
    return data;
}

bool BankEditorModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
    return data && (data->hasFormat(QString::fromLatin1(kProgramsMimeType)) || data->hasUrls());
}

bool BankEditorModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                   const QModelIndex& parent) {
    if (!data || action == Qt::IgnoreAction) return false;
    // Onto a slot, or between two: the slot below.
    int target = parent.isValid() ? parent.row() : row;
    // A drop on the empty area has neither a parent nor a row, and goes to the last slot.
    if (target < 0) target = rowCount() - 1;
    const auto slot = static_cast<std::size_t>(target);

    // From this table: the rows move, those between them shifting.
    const QList<QByteArray> marker = data->data(QString::fromLatin1(kRowsMimeType)).split(' ');
    if (marker.size() > 1 && marker.front() == QByteArray::number(reinterpret_cast<quintptr>(&document_))) {
        model::Selection selection;
        for (qsizetype k = 1; k < marker.size(); ++k) selection.push_back(static_cast<std::size_t>(marker[k].toInt()));
        // Keeps the moved block inside the bank: three rows dropped on row 127 of 128 go to
        // min(127, 125) = 125.
        const std::size_t to = std::min(slot, model::BankDocument::kSlots - selection.size());
        return document_.move(selection, to);
    }
    if (std::optional<std::vector<model::Slot>> copied = slotsOfMime(data)) {
        // Checked before the paste, so a refused drop leaves the document as it was.
        if (const auto refusal = refusalToJoinABank(*copied)) {
            emit cannotJoin(*refusal);
            return false;
        }
        return document_.paste(slot, *copied);
    }
    if (data->hasUrls()) {
        const DroppedPrograms dropped = programsOfFiles(data->urls());
        if (dropped.refusal) {
            emit cannotJoin(*dropped.refusal);
            return false;
        }
        return !dropped.programs.empty() && document_.paste(slot, dropped.programs);
    }
    return false;
}

// Files that are not local or that the check refuses are skipped without a word. Reading goes on
// after a program is refused, so programs may be filled even then: callers have to look at refusal
// first.
DroppedPrograms programsOfFiles(const QList<QUrl>& urls) {
    DroppedPrograms dropped;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const std::filesystem::path file = toPath(url.toLocalFile());
        const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
        if (checked.refusal) continue;
        for (model::Program& program : sysex::programsOf(checked.check.dump, checked.check.kind)) {
            // Has to come before the move below, which empties the program. The first refusal is
            // the one kept.
            if (!dropped.refusal) dropped.refusal = tools::refusalToJoinABank(program, file.filename().string());
            dropped.programs.emplace_back(std::move(program));
        }
    }
    return dropped;
}

}  // namespace orbelune::ui
