// SPDX-License-Identifier: MIT
#include "library/sqlite.h"

#include <sqlite3.h>

namespace orbelune::library {
namespace {

// Another process writing waits this long for its turn rather than failing:
// two adds at once both succeed.
constexpr int kBusyTimeoutMs = 60000;

// To be called right after the call that failed, since sqlite3_errmsg() tells of the connection's
// latest one.
[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw LibraryError(reason::SqliteFailed{.step = what, .sqliteWords = db ? sqlite3_errmsg(db) : "out of memory"});
}

// The work behind byte_at() in SQL. For a blob of 3 bytes, index 2 gives the last byte, while 3
// and -1 give NULL.
void byteAt(sqlite3_context* context, int, sqlite3_value** values) {
    // Tested before the values are read, because SQLite would otherwise convert them and text
    // would pass as bytes.
    if (sqlite3_value_type(values[0]) != SQLITE_BLOB || sqlite3_value_type(values[1]) != SQLITE_INTEGER) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(values[0]));
    const sqlite3_int64 size = sqlite3_value_bytes(values[0]);
    const sqlite3_int64 index = sqlite3_value_int64(values[1]);
    if (!bytes || index < 0 || index >= size) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, bytes[index]);
}

}  // namespace

Connection::Connection(const std::filesystem::path& file, Access access) {
    // The link is followed here, once: SQLite then keeps its journal beside
    // the real file, where every other connection finds it.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLITE_OPEN_NOFOLLOW refuses a path that still holds a symbolic link, hence the resolving
    // above. When that failed, the path is tried as given.
    const int opened = sqlite3_open_v2((error ? file : real).c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open usually still gives a handle. Its words are copied before the close, and
        // the close is done here because no destructor runs after a constructor throws.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw LibraryError(reason::CannotOpen{why});
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
}

// Every Statement must be gone by now: sqlite3_close() refuses while one is not finalized.
Connection::~Connection() { sqlite3_close(db_); }

void Connection::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied first, as the message is SQLite's own memory and is freed before the throw.
        const std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw LibraryError(reason::SqliteFailed{.step = {}, .sqliteWords = why});
    }
}

Statement Connection::prepare(const char* sql) { return Statement(*this, sql); }

// Only INSERT, UPDATE and DELETE set this count; after another statement the earlier number still
// stands.
int Connection::changes() const { return sqlite3_changes(db_); }

void Connection::defineByteAt() {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db_, "byte_at", 2, flags, nullptr, byteAt, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db_, "cannot define byte_at");
    }
}

// The connection is kept by pointer for its error words, so it must outlive the statement.
Statement::Statement(Connection& connection, const char* sql) : connection_(&connection) {
    if (sqlite3_prepare_v2(connection.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
        fail(connection.handle(), "cannot prepare a query");
    }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

// The source is left with a null handle, which sqlite3_finalize() ignores, so the statement is
// finalized once.
Statement::Statement(Statement&& other) noexcept : connection_(other.connection_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail(connection_->handle(), "cannot bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text at once, so the caller's may be gone before
    // step().
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(connection_->handle(), "cannot bind");
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) fail(connection_->handle(), "cannot bind");
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    if (sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(connection_->handle(), "cannot bind");
    }
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    fail(connection_->handle(), "query failed");
}

void Statement::reset() {
    // The result is passed over on purpose: sqlite3_reset() repeats the error of the last step(),
    // which has already thrown.
    sqlite3_reset(statement_);
    // A reset alone keeps the old values; once cleared, a parameter not bound again is NULL.
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and change the
    // number of bytes. NULL comes out as an empty string; isNull() tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

std::vector<std::uint8_t> Statement::blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    if (!bytes) return {};
    return {bytes, bytes + sqlite3_column_bytes(statement_, column)};
}

// To be asked before the column is read as another type: after a conversion SQLite leaves the type
// undefined.
bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

WriteTransaction::WriteTransaction(Connection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock now, so the wait for another writer happens here and not
    // halfway through the work.
    connection_.execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (done_) return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const LibraryError&) {
        // Nothing more can be done: SQLite rolls back an unfinished
        // transaction when the connection closes.
    }
}

void WriteTransaction::commit() {
    connection_.execute("COMMIT");
    // Set only once COMMIT went through: if it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace orbelune::library
