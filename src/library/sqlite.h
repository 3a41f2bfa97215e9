// SPDX-License-Identifier: MIT
// The little of SQLite's C interface the library uses, with its handles
// closed however a call ends. Every value reaches SQL bound, never spliced.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_failure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orbelune::library {


class Statement;

// A search needs no more than reading: it then works on a library in a
// folder the user may not write, and never makes one.
enum class Access { ReadWrite, ReadOnly };

class Connection {
public:
    // Opens the database file, creating it only for ReadWrite. A path that
    // is a symbolic link opens the file it names.
    explicit Connection(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL without values: the schema, pragmas, transactions.
    void execute(const char* sql);
    Statement prepare(const char* sql);
    // Runs SQL without values and without waiting for another connection's
    // lock: false, and nothing done, where it would have to wait or fails.
    bool executeIfFree(const char* sql);
    // Rows the last statement changed.
    int changes() const;
    // Whether a transaction begun with BEGIN is open.
    bool inTransaction() const;
    // Ends the statement running on another thread, which then fails with
    // SQLITE_INTERRUPT; nothing when none runs.
    void interrupt();
    // Ends every wait for another connection's lock in this process, now
    // and from now on, which then fails as a lock not free: for a process
    // told to stop (Ctrl+C), whose interrupt does not reach a wait. Safe in a
    // signal handler.
    static void stopEveryWait();
    // Defines byte_at(blob, index) for this connection's SQL: the byte at
    // index (from 0), or NULL past the end or for anything but a blob.
    void defineByteAt();
    sqlite3* handle() const { return db_; }
    // How many write transactions this connection committed: what a command
    // stopped on the way knows of what it made.
    std::size_t commitsMade() const { return commits_; }

private:
    friend class WriteTransaction;
    sqlite3* db_ = nullptr;
    std::size_t commits_ = 0;
};

class Statement {
public:
    Statement(Connection& connection, const char* sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Values from 1, as SQLite counts them.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view text);
    Statement& bindNull(int index);
    Statement& bindBlob(int index, std::span<const std::uint8_t> bytes);
    // True while a row is there to read.
    bool step();
    // Ready to run again with new values.
    void reset();
    Connection& connection() const { return *connection_; }

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;
    std::vector<std::uint8_t> blob(int column) const;
    // The same without a copy: valid until the next step or reset.
    std::span<const std::uint8_t> blobView(int column) const;

private:
    Connection* connection_;
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, or ROLLBACK when left without commit().
class WriteTransaction {
public:
    explicit WriteTransaction(Connection& connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// BEGIN ... COMMIT around reads, so that they see the library as it was at
// one moment and lock it once rather than once a statement; nothing where a
// transaction is open already.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
    bool began_ = false;
};

}  // namespace orbelune::library
