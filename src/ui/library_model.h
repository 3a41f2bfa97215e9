// SPDX-License-Identifier: MIT
// The library as a table the view reads a page at a time: once the query is
// counted the table has all its rows, but only the pages around what is shown
// are read and kept, each beside the window, the newest asked first.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "library/search.h"
#include "model/bank.h"

namespace orbelune::ui {

class LibraryReader;

class LibraryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        GroupColumn,
        // A star for a favourite sound.
        StarColumn,
        NameColumn,
        BankColumn,
        NumberColumn,
        CategoryColumn,
        FileColumn,
        PositionColumn,
        ColumnCount
    };
    // Rows fetched at once: more than a screenful, little memory.
    static constexpr std::size_t kPageSize = 200;
    // Pages kept: a few screens' worth either way of what is shown.
    static constexpr std::size_t kPagesKept = 40;
    // A drag carries at most a bank's programs, whatever the selection.
    static constexpr std::size_t kMostDragged = model::kRecordsPerBank;

    explicit LibraryModel(std::filesystem::path libraryFile, QObject* parent = nullptr);
    ~LibraryModel() override;
    // Closes the model's connection to the library, before the window's own
    // goes: the last writer to close leaves the library at rest. Nothing is
    // read after.
    void closeLibrary();

    // Shows the programs the query finds, from the first page on.
    void setQuery(const library::ProgramQuery& query);
    const library::ProgramQuery& query() const { return query_; }
    // The same query again, after the library changed.
    void refresh() { setQuery(query_); }
    // The program at the row, read now if its page is not kept; nothing
    // when the library cannot be read.
    std::optional<library::ProgramRow> program(int row) const;
    // Whether the row's page is kept, so that it shows its program.
    bool isRead(int row) const;
    // How many programs the query finds, once counted.
    std::optional<std::size_t> total() const { return total_; }
    // The query is not counted yet, or a page the view wants is on its way.
    bool reading() const { return !total_ || asked_.has_value(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A name edited is asked for, never stored: the table shows what the
    // files hold.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Rows dragged out carry their programs, read from their files, for a
    // drop on a bank editor's slot.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // The first page of a query, or a further one, is in.
    void rowsShown();
    void counted(std::size_t total);
    void failed(const QString& why);
    void renameAsked(const library::ProgramRow& program, const QString& name);

private:
    void pageArrived(std::uint64_t generation, std::size_t offset, std::vector<library::ProgramRow> rows);
    void countArrived(std::size_t total);
    const library::ProgramRow* kept(std::size_t row) const;
    // Keeps the page, and lets go of the pages farthest from it.
    void keep(std::size_t page, std::vector<library::ProgramRow> rows) const;
    // The page is wanted for the view: asked for now, or once the page
    // asked before it is in.
    void want(std::size_t page) const;
    void askNext() const;

    library::ProgramQuery query_;
    std::uint64_t generation_ = 0;
    // The rows the table has: those read from the start until the count is
    // in, then all of them.
    std::size_t rows_ = 0;
    // A cache of what the library holds: a const reader may fill it.
    mutable std::map<std::size_t, std::vector<library::ProgramRow>> pages_;
    std::optional<std::size_t> total_;
    // The view asks from a const data(): what it wants is bookkeeping.
    mutable std::optional<std::size_t> asked_;
    mutable std::vector<std::size_t> wanted_;
    // The page the view showed last: its neighbours are read next, before
    // the view scrolls to them.
    mutable std::optional<std::size_t> lastShown_;
    bool morePages_ = false;
    // Last, so that it goes first: its thread delivers to the members above.
    std::unique_ptr<LibraryReader> reader_;
};

}  // namespace orbelune::ui
