// SPDX-License-Identifier: MIT
// The library as a table the view reads a page at a time: only the rows
// shown are fetched, each query runs beside the window, and the newest wins.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "library/library.h"

namespace orbelune::ui {

class LibraryReader;

class LibraryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        GroupColumn,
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
    const library::ProgramRow& program(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    // How many programs the query finds, once counted.
    std::optional<std::size_t> total() const { return total_; }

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

    library::ProgramQuery query_;
    std::uint64_t generation_ = 0;
    std::vector<library::ProgramRow> rows_;
    std::optional<std::size_t> total_;
    bool fetching_ = false;
    bool morePages_ = false;
    // Last, so that it goes first: its thread delivers to the members above.
    std::unique_ptr<LibraryReader> reader_;
};

}  // namespace orbelune::ui
