// SPDX-License-Identifier: MIT
#include "ui/library_model.h"

#include <QMetaObject>

#include <set>

#include "library/program_of_row.h"
#include "model/parameters.h"
#include "ui/name_text.h"
#include "ui/program_clipboard.h"
#include "ui/library_reader.h"
#include "ui/path_text.h"

namespace orbelune::ui {

LibraryModel::LibraryModel(std::filesystem::path libraryFile, QObject* parent) : QAbstractTableModel(parent) {
    LibraryReader::Deliveries deliveries;
    deliveries.page = [this](std::uint64_t generation, std::size_t offset, std::vector<library::ProgramRow> rows) {
        QMetaObject::invokeMethod(this, [this, generation, offset, rows = std::move(rows)]() mutable {
            pageArrived(generation, offset, std::move(rows));
        });
    };
    deliveries.count = [this](std::uint64_t generation, std::size_t count) {
        QMetaObject::invokeMethod(this, [this, generation, count] {
            if (generation != generation_) return;
            total_ = count;
            emit counted(count);
        });
    };
    deliveries.failure = [this](std::uint64_t generation, std::string why) {
        QMetaObject::invokeMethod(this, [this, generation, why = QString::fromStdString(why)] {
            if (generation != generation_) return;
            fetching_ = false;
            emit failed(why);
        });
    };
    reader_ = std::make_unique<LibraryReader>(std::move(libraryFile), std::move(deliveries));
}

LibraryModel::~LibraryModel() = default;

void LibraryModel::closeLibrary() { reader_.reset(); }

void LibraryModel::setQuery(const library::ProgramQuery& query) {
    beginResetModel();
    query_ = query;
    ++generation_;
    rows_.clear();
    rows_.shrink_to_fit();
    total_.reset();
    morePages_ = false;
    fetching_ = true;
    endResetModel();
    if (!reader_) return;
    reader_->askPage(generation_, query_, 0, kPageSize);
    reader_->askCount(generation_, query_);
}

void LibraryModel::pageArrived(std::uint64_t generation, std::size_t offset, std::vector<library::ProgramRow> rows) {
    // An older query's page, or one the view no longer waits for.
    if (generation != generation_ || offset != rows_.size()) return;
    fetching_ = false;
    morePages_ = rows.size() == kPageSize;
    if (!rows.empty()) {
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(rows_.size() + rows.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        endInsertRows();
    }
    emit rowsShown();
}

int LibraryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LibraryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LibraryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const library::ProgramRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::ToolTipRole && index.column() == FileColumn) return toText(row.file);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
        case GroupColumn: return row.group ? QVariant(static_cast<qulonglong>(row.group)) : QVariant();
        case NameColumn: return shownName(nameBytesOfLibraryName(row.name));
        case BankColumn: return row.bankLetter ? QString(QChar(*row.bankLetter)) : QString();
        case NumberColumn: return row.number ? QVariant(*row.number) : QVariant();
        case CategoryColumn: return row.category ? QString::fromStdString(model::categoryName(*row.category)) : QString();
        case FileColumn: return toText(row.file);
        case PositionColumn: return static_cast<qulonglong>(row.position + 1);
        default: return {};
    }
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case GroupColumn: return tr("Sound group");
        case NameColumn: return tr("Name");
        case BankColumn: return tr("Bank");
        case NumberColumn: return tr("Number");
        case CategoryColumn: return tr("Category");
        case FileColumn: return tr("File");
        case PositionColumn: return tr("Position");
        default: return {};
    }
}

QStringList LibraryModel::mimeTypes() const { return {QString::fromLatin1(kProgramsMimeType)}; }

QMimeData* LibraryModel::mimeData(const QModelIndexList& indexes) const {
    std::set<int> rows;
    for (const QModelIndex& index : indexes) rows.insert(index.row());
    std::vector<model::Slot> programs;
    for (const int row : rows) {
        if (row >= rowCount()) continue;
        // A row whose file changed since it was added is left out of the drag.
        auto program = library::programOfRow(rows_[static_cast<std::size_t>(row)]);
        if (program) programs.emplace_back(std::move(program.value()));
    }
    return programs.empty() ? nullptr : mimeOfSlots(programs);
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    return index.column() == NameColumn ? flags | Qt::ItemIsEditable : flags;
}

bool LibraryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != NameColumn || index.row() >= rowCount()) return false;
    // A copy: the rows may be replaced by the time the rename is done.
    const library::ProgramRow program = rows_[static_cast<std::size_t>(index.row())];
    if (value.toString() != QString::fromStdString(program.name)) emit renameAsked(program, value.toString());
    return false;
}

bool LibraryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !fetching_ && morePages_ && reader_;
}

void LibraryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    fetching_ = true;
    reader_->askPage(generation_, query_, rows_.size(), kPageSize);
}

void LibraryModel::sort(int column, Qt::SortOrder order) {
    using Order = library::ProgramQuery::Order;
    library::ProgramQuery query = query_;
    switch (column) {
        case GroupColumn: query.order = query.duplicatesOnly ? Order::Group : Order::Place; break;
        case NameColumn: query.order = Order::Name; break;
        case BankColumn: query.order = Order::Bank; break;
        case NumberColumn: query.order = Order::Number; break;
        case PositionColumn: query.order = Order::Position; break;
        case CategoryColumn: query.order = Order::Category; break;
        default: query.order = Order::Place; break;
    }
    query.descending = column >= 0 && order == Qt::DescendingOrder;
    if (query != query_) setQuery(query);
}

}  // namespace orbelune::ui
