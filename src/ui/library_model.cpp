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

// Serves the programs a library query finds to a table view, holding pages of 200 rows and reading
// the others when they are shown. setQuery empties the table, starts a new generation and asks a
// LibraryReader for page 0 and the count. The answers come on the reader's thread and are posted
// to the model's own, where those of an older generation are dropped. For a row not kept, data()
// calls want() and shows an ellipsis, while program() waits for the page. want() and pageArrived()
// both go through askNext(), which sends one page request at a time.
LibraryModel::LibraryModel(std::filesystem::path libraryFile, QObject* parent) : QAbstractTableModel(parent) {
    LibraryReader::Deliveries deliveries;
    deliveries.page = [this](std::uint64_t generation, std::size_t offset, std::vector<library::ProgramRow> rows) {
        // The model is the context object, so Qt runs the lambda on the model's thread, and drops
        // it if the model is gone by then.
        QMetaObject::invokeMethod(this, [this, generation, offset, rows = std::move(rows)]() mutable {
            pageArrived(generation, offset, std::move(rows));
        });
    };
    deliveries.count = [this](std::uint64_t generation, std::size_t count) {
        QMetaObject::invokeMethod(this, [this, generation, count] {
            // Tested when the call runs, not when it is posted: setQuery may have started a newer
            // generation in between.
            if (generation == generation_) countArrived(count);
        });
    };
    deliveries.failure = [this](std::uint64_t generation, std::string why) {
        QMetaObject::invokeMethod(this, [this, generation, why = QString::fromStdString(why)] {
            if (generation != generation_) return;
            // The page asked for will not come; while asked_ held it, askNext would send nothing
            // more.
            asked_.reset();
            emit failed(why);
        });
    };
    reader_ = std::make_unique<LibraryReader>(std::move(libraryFile), std::move(deliveries));
}

// Defined here, where LibraryReader is a complete type, as the unique_ptr needs to delete it.
LibraryModel::~LibraryModel() = default;

// Waits for the reader's thread to end. From then on the null reader_ stops setQuery, want,
// askNext and program from reading.
void LibraryModel::closeLibrary() { reader_.reset(); }

void LibraryModel::setQuery(const library::ProgramQuery& query) {
    // The old rows, pages and requests go within one reset, so the view cannot ask for a row of
    // the old query halfway.
    beginResetModel();
    query_ = query;
    ++generation_;
    rows_ = 0;
    pages_.clear();
    total_.reset();
    asked_.reset();
    wanted_.clear();
    lastShown_.reset();
    morePages_ = false;
    endResetModel();
    if (!reader_) return;
    want(0);
    reader_->askCount(generation_, query_);
}

// Brings the table to its full height. With 200 rows in and a total of 950, rows 200 to 949 are
// added unread, and data() asks for their pages as they are shown.
void LibraryModel::countArrived(std::size_t total) {
    total_ = total;
    if (total > rows_) {
        beginInsertRows({}, static_cast<int>(rows_), static_cast<int>(total) - 1);
        rows_ = total;
        endInsertRows();
    } else if (total < rows_) {
        // The library changed between the first pages and the count; the
        // refresh that follows a change reads it again.
        beginRemoveRows({}, static_cast<int>(total), static_cast<int>(rows_) - 1);
        rows_ = total;
        endRemoveRows();
    }
    emit counted(total);
}

void LibraryModel::pageArrived(std::uint64_t generation, std::size_t offset, std::vector<library::ProgramRow> rows) {
    // An older query's page.
    if (generation != generation_) return;
    const std::size_t page = offset / kPageSize;
    if (asked_ == page) asked_.reset();
    const std::size_t count = rows.size();
    // An empty page is not kept: want() would take it for read and not ask again.
    if (count > 0) keep(page, std::move(rows));
    // Only for the page the view asked for last, not for a neighbour read ahead, or the reading
    // would creep on through the whole table.
    if (total_ && lastShown_ == page) {
        // The pages either side, before the view scrolls to them, after
        // anything the view asks for.
        const auto readSoon = [this](std::size_t next) {
            if (!pages_.contains(next) && std::find(wanted_.begin(), wanted_.end(), next) == wanted_.end()) {
                wanted_.insert(wanted_.begin(), next);
            }
        };
        if (page > 0) readSoon(page - 1);
        // With 950 rows page 4 is the last: 5 * 200 is not below 950, so no page 5 is asked for.
        if ((page + 1) * kPageSize < rows_) readSoon(page + 1);
    }
    // This page continues the table. A full one may have more after it; with exactly 400 rows,
    // page 2 comes back empty and morePages_ turns false.
    if (!total_ && offset == rows_) {
        // Until the count is in, the table grows a page at a time.
        morePages_ = count == kPageSize;
        if (count > 0) {
            beginInsertRows({}, static_cast<int>(rows_), static_cast<int>(rows_ + count) - 1);
            rows_ += count;
            endInsertRows();
        }
    } else if (count > 0 && offset < rows_) {
        const auto last = static_cast<int>(std::min(offset + count, rows_)) - 1;
        emit dataChanged(index(static_cast<int>(offset), 0), index(last, ColumnCount - 1));
    }
    emit rowsShown();
    askNext();
}

// Page 9 arriving when 10 to 49 are kept makes 41 pages; its own distance is 0 and that of page 49
// is 40, so 49 goes. The page just stored is thus not the one dropped.
void LibraryModel::keep(std::size_t page, std::vector<library::ProgramRow> rows) const {
    pages_[page] = std::move(rows);
    while (pages_.size() > kPagesKept) {
        const auto distance = [page](std::size_t other) { return other > page ? other - page : page - other; };
        // The pages are in order: the farthest is the first or the last.
        const auto first = pages_.begin();
        const auto last = std::prev(pages_.end());
        pages_.erase(distance(first->first) >= distance(last->first) ? first : last);
    }
}

// Row 450 is row 50 of page 2. Null if the page is not kept or ends before the row. The pointer
// holds until keep() replaces or drops the page.
const library::ProgramRow* LibraryModel::kept(std::size_t row) const {
    const auto page = pages_.find(row / kPageSize);
    if (page == pages_.end() || row % kPageSize >= page->second.size()) return nullptr;
    return &page->second[row % kPageSize];
}

bool LibraryModel::isRead(int row) const { return row >= 0 && kept(static_cast<std::size_t>(row)); }

std::optional<library::ProgramRow> LibraryModel::program(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_) return std::nullopt;
    const auto at = static_cast<std::size_t>(row);
    if (const library::ProgramRow* program = kept(at)) return *program;
    if (!reader_) return std::nullopt;
    const std::size_t page = at / kPageSize;
    // Blocks this thread until the reader answers. The whole page is read and kept, so the rows
    // beside this one are then at hand.
    std::vector<library::ProgramRow> rows = reader_->pageNow(query_, page * kPageSize, kPageSize, total_);
    if (rows.empty()) return std::nullopt;
    keep(page, std::move(rows));
    const library::ProgramRow* program = kept(at);
    return program ? std::optional<library::ProgramRow>(*program) : std::nullopt;
}

void LibraryModel::want(std::size_t page) const {
    lastShown_ = page;
    if (!reader_ || pages_.contains(page) || asked_ == page) return;
    std::erase(wanted_, page);
    wanted_.push_back(page);
    // The newest first; those asked long ago have scrolled away.
    constexpr std::size_t kWantedKept = 4;
    if (wanted_.size() > kWantedKept) wanted_.erase(wanted_.begin());
    askNext();
}

// The reader holds one waiting page request, and a second would replace it, so the next is sent
// only once asked_ is empty. Pages that program() has read meanwhile are skipped.
void LibraryModel::askNext() const {
    while (!asked_ && !wanted_.empty() && reader_) {
        const std::size_t page = wanted_.back();
        wanted_.pop_back();
        if (pages_.contains(page)) continue;
        asked_ = page;
        reader_->askPage(generation_, query_, page * kPageSize, kPageSize, total_);
    }
}

int LibraryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_); }

int LibraryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LibraryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const library::ProgramRow* kept = this->kept(static_cast<std::size_t>(index.row()));
    if (!kept) {
        // Shown until its page is in.
        if (role != Qt::DisplayRole) return {};
        // The view asks for the text of the rows it paints, which is what brings their pages in.
        want(static_cast<std::size_t>(index.row()) / kPageSize);
        return index.column() == NameColumn ? tr("\u2026") : QVariant();
    }
    const library::ProgramRow& row = *kept;
    if (role == Qt::ToolTipRole && index.column() == FileColumn) return toText(row.file);
    if (role == Qt::ToolTipRole && index.column() == StarColumn) {
        return row.favourite ? tr("A favourite: click, or Ctrl+D, to take the star off")
                             : tr("Click, or Ctrl+D, to make it a favourite");
    }
    if (role == Qt::TextAlignmentRole && index.column() == StarColumn) return Qt::AlignCenter;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
        case GroupColumn: return row.group ? QVariant(static_cast<qulonglong>(row.group)) : QVariant();
        case StarColumn: return row.favourite ? QStringLiteral("\u2605") : QString();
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
        case StarColumn: return QStringLiteral("\u2605");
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
    // A selected row comes as an index for each of its cells; the set makes them one, in table
    // order.
    std::set<int> rows;
    for (const QModelIndex& index : indexes) rows.insert(index.row());
    std::vector<model::Slot> programs;
    for (const int row : rows) {
        // A drag carries a bank at most, whatever the selection.
        if (programs.size() == kMostDragged) break;
        const std::optional<library::ProgramRow> shown = program(row);
        if (!shown) continue;
        // A row whose file changed since it was added is left out of the drag.
        auto program = library::programOfRow(*shown);
        if (program) programs.emplace_back(std::move(program.value()));
    }
    // Null makes the view start no drag.
    return programs.empty() ? nullptr : mimeOfSlots(programs);
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    return index.column() == NameColumn ? flags | Qt::ItemIsEditable : flags;
}

bool LibraryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != NameColumn || index.row() >= rowCount()) return false;
    // A copy: the rows may be replaced by the time the rename is done.
    const std::optional<library::ProgramRow> program = this->program(index.row());
    if (program && value.toString() != QString::fromStdString(program->name)) emit renameAsked(*program, value.toString());
    // False even when the rename is asked for: the model itself has not changed.
    return false;
}

bool LibraryModel::canFetchMore(const QModelIndex& parent) const {
    // Only until the count is in: after that the table has its rows, and data() asks for what is
    // missing.
    return !parent.isValid() && !total_ && morePages_ && !asked_ && reader_;
}

void LibraryModel::fetchMore(const QModelIndex& parent) {
    // A full page came last, so rows_ is a multiple of 200: after 400 rows page 2 is next.
    if (canFetchMore(parent)) want(rows_ / kPageSize);
}

void LibraryModel::sort(int column, Qt::SortOrder order) {
    using Order = library::ProgramQuery::Order;
    // The library does the sorting, as the model holds just some of the rows. Sorting by group
    // applies to duplicates alone; a column of -1, no column marked, gives the place order,
    // ascending.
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
    // An unchanged query is left alone, as setQuery would empty the table and read it again.
    if (query != query_) setQuery(query);
}

}  // namespace orbelune::ui
