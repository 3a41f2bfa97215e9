// SPDX-License-Identifier: MIT
#include "ui/near_sounds_model.h"

#include <set>

#include "library/program_of_row.h"
#include "model/parameters.h"
#include "ui/name_text.h"
#include "ui/path_text.h"
#include "ui/program_clipboard.h"

namespace orbelune::ui {

// Presents a list of found programs as a flat, read-only table and turns dragged rows into program
// data. show() replaces the programs and their group numbers together; the two lists run in
// parallel, and the second may be empty. data() and mimeData() both reach a program through at(),
// which does the range check for them. The table itself shows what the search stored, while a drag
// fetches the program anew through programOfRow().
NearSoundsModel::NearSoundsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Both lists change between the begin and end of the reset, so no view sees new programs with old
// groups. Pointers handed out by at() before this call are no longer valid after it.
void NearSoundsModel::show(std::vector<library::NearProgram> found, std::vector<std::size_t> groups) {
    beginResetModel();
    found_ = std::move(found);
    groups_ = std::move(groups);
    endResetModel();
}

// An invalid index has row -1 and so yields null, which callers use as their test for "no such
// row".
const library::NearProgram* NearSoundsModel::at(int row) const {
    return row >= 0 && row < rowCount() ? &found_[static_cast<std::size_t>(row)] : nullptr;
}

int NearSoundsModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent gets zero; only the root has the list beneath it.
    return parent.isValid() ? 0 : static_cast<int>(found_.size());
}

int NearSoundsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant NearSoundsModel::data(const QModelIndex& index, int role) const {
    const library::NearProgram* near = at(index.row());
    if (!near) return {};
    if (role == Qt::TextAlignmentRole &&
        (index.column() == GroupColumn || index.column() == DistanceColumn || index.column() == PositionColumn)) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    const library::ProgramRow& row = near->row;
    switch (index.column()) {
        case GroupColumn:
            // Without this check an ungrouped list would be read out of bounds. The row is known
            // not to be negative here, since at() found a program for it.
            return static_cast<std::size_t>(index.row()) < groups_.size()
                       ? QString::number(groups_[static_cast<std::size_t>(index.row())])
                       : QString();
        // Four fixed decimals keep the column aligned: 0.02 reads 0.0200.
        case DistanceColumn: return QString::number(near->distance, 'f', 4);
        case NameColumn: return QString::fromStdString(row.name);
        case CategoryColumn:
            return row.category ? QString::fromStdString(model::categoryName(*row.category)) : QStringLiteral("-");
        case FileColumn: return homeRelativeText(row.file);
        // Positions are kept from 0 and shown from 1.
        case PositionColumn: return QString::number(row.position + 1);
        default: return {};
    }
}

QVariant NearSoundsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case GroupColumn: return tr("Group");
        case DistanceColumn: return tr("Distance");
        case NameColumn: return tr("Name");
        case CategoryColumn: return tr("Category");
        case FileColumn: return tr("File");
        case PositionColumn: return tr("Position");
        default: return {};
    }
}

Qt::ItemFlags NearSoundsModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList NearSoundsModel::mimeTypes() const { return {QString::fromLatin1(kProgramsMimeType)}; }

QMimeData* NearSoundsModel::mimeData(const QModelIndexList& indexes) const {
    // A selected row arrives as one index per column. The set reduces these to one entry per row
    // and orders them from the top: rows 4, 4, 1, 1 become 1, 4.
    std::set<int> rows;
    for (const QModelIndex& index : indexes) rows.insert(index.row());
    std::vector<model::Slot> programs;
    for (const int row : rows) {
        if (const library::NearProgram* near = at(row)) {
            auto program = library::programOfRow(near->row);
            if (program) programs.emplace_back(std::move(program.value()));
        }
    }
    // Null tells the item view that there is nothing to drag, so no drag starts with an empty
    // load.
    return programs.empty() ? nullptr : mimeOfSlots(programs);
}

}  // namespace orbelune::ui
