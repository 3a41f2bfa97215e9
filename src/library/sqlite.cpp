// SPDX-License-Identifier: MIT
#include "library/sqlite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <iterator>
#include <thread>
#include <sqlite3.h>

namespace orbelune::library {
namespace {

// SQLite is loaded when the library is first opened, not linked: the
// commands that never open one (most of them) start without it, and a
// distribution's package shares the system's copy.
struct SqliteApi {
    // Each member takes its type from sqlite3.h, so calls through the table are checked against
    // the header. A member added here needs its own resolve() line in sqlite(), or it stays null
    // and the first call through it crashes.
    decltype(&sqlite3_open_v2) open;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_errcode) errcode;
    decltype(&sqlite3_system_errno) systemErrno;
    decltype(&sqlite3_busy_handler) busyHandler;
    decltype(&sqlite3_extended_result_codes) extendedResultCodes;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_free) free;
    decltype(&sqlite3_changes) changes;
    decltype(&sqlite3_get_autocommit) getAutocommit;
    decltype(&sqlite3_interrupt) interrupt;
    decltype(&sqlite3_create_function_v2) createFunction;
    decltype(&sqlite3_value_type) valueType;
    decltype(&sqlite3_value_blob) valueBlob;
    decltype(&sqlite3_value_bytes) valueBytes;
    decltype(&sqlite3_value_int64) valueInt64;
    decltype(&sqlite3_result_null) resultNull;
    decltype(&sqlite3_result_int) resultInt;
    decltype(&sqlite3_prepare_v2) prepare;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_bind_int64) bindInt64;
    decltype(&sqlite3_bind_text) bindText;
    decltype(&sqlite3_bind_null) bindNull;
    decltype(&sqlite3_bind_blob) bindBlob;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_clear_bindings) clearBindings;
    decltype(&sqlite3_column_int64) columnInt64;
    decltype(&sqlite3_column_text) columnText;
    decltype(&sqlite3_column_bytes) columnBytes;
    decltype(&sqlite3_column_blob) columnBlob;
    decltype(&sqlite3_column_type) columnType;
};

// The pointer type is deduced from the member, but dlsym checks only that the name exists: name
// and member must be paired by hand.
template <typename Function>
void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) throw LibraryError(reason::SqliteLacks{.function = name});
}

// The first call loads the library and fills the table, and later ones return the same table. If
// loading throws, the static stays unset and the next call tries again.
const SqliteApi& sqlite() {
    static const SqliteApi api = [] {
        // The handle is left open for the life of the process, since every pointer in the table
        // leads into the loaded library.
        void* handle = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw LibraryError(reason::SqliteMissing{.loaderWords = dlerror()});
        SqliteApi a{};
        resolve(handle, "sqlite3_open_v2", a.open);
        resolve(handle, "sqlite3_close", a.close);
        resolve(handle, "sqlite3_errmsg", a.errmsg);
        resolve(handle, "sqlite3_errcode", a.errcode);
        resolve(handle, "sqlite3_system_errno", a.systemErrno);
        resolve(handle, "sqlite3_busy_handler", a.busyHandler);
        resolve(handle, "sqlite3_extended_result_codes", a.extendedResultCodes);
        resolve(handle, "sqlite3_exec", a.exec);
        resolve(handle, "sqlite3_free", a.free);
        resolve(handle, "sqlite3_changes", a.changes);
        resolve(handle, "sqlite3_get_autocommit", a.getAutocommit);
        resolve(handle, "sqlite3_interrupt", a.interrupt);
        resolve(handle, "sqlite3_create_function_v2", a.createFunction);
        resolve(handle, "sqlite3_value_type", a.valueType);
        resolve(handle, "sqlite3_value_blob", a.valueBlob);
        resolve(handle, "sqlite3_value_bytes", a.valueBytes);
        resolve(handle, "sqlite3_value_int64", a.valueInt64);
        resolve(handle, "sqlite3_result_null", a.resultNull);
        resolve(handle, "sqlite3_result_int", a.resultInt);
        resolve(handle, "sqlite3_prepare_v2", a.prepare);
        resolve(handle, "sqlite3_finalize", a.finalize);
        resolve(handle, "sqlite3_bind_int64", a.bindInt64);
        resolve(handle, "sqlite3_bind_text", a.bindText);
        resolve(handle, "sqlite3_bind_null", a.bindNull);
        resolve(handle, "sqlite3_bind_blob", a.bindBlob);
        resolve(handle, "sqlite3_step", a.step);
        resolve(handle, "sqlite3_reset", a.reset);
        resolve(handle, "sqlite3_clear_bindings", a.clearBindings);
        resolve(handle, "sqlite3_column_int64", a.columnInt64);
        resolve(handle, "sqlite3_column_text", a.columnText);
        resolve(handle, "sqlite3_column_bytes", a.columnBytes);
        resolve(handle, "sqlite3_column_blob", a.columnBlob);
        resolve(handle, "sqlite3_column_type", a.columnType);
        return a;
    }();
    return api;
}

// Another process writing waits this long for its turn rather than failing:
// two adds at once both succeed.
constexpr int kBusyTimeoutMs = 60000;

// Shared by every connection of the process and not cleared here once set. It is atomic because a
// signal handler or another thread may set it while a wait reads it.
std::atomic<bool> waitsStopped{false};

// SQLite's own wait for a lock, in steps of a few milliseconds, which also
// ends once the process is told to stop: Ctrl+C never waits a minute.
extern "C" int waitForTheLock(void*, int count) {
    constexpr int kPausesMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kPauses = static_cast<int>(std::size(kPausesMs));
    // SQLite passes only how often it has called for this lock, so the time waited is added up
    // from the pauses. The twelve listed come to 328 ms and the last one repeats: at count 14 that
    // is 328 + 2 * 100 = 528 ms.
    int waitedMs = 0;
    for (int k = 0; k < count && k < kPauses; ++k) waitedMs += kPausesMs[k];
    if (count >= kPauses) waitedMs += (count - kPauses) * kPausesMs[kPauses - 1];
    if (waitsStopped || waitedMs >= kBusyTimeoutMs) return 0;
    const int pause = kPausesMs[std::min(count, kPauses - 1)];
    // The last pause is cut to what is left of the limit: at count 608, 59928 ms have passed, so
    // it sleeps 72 ms, and the next call gives up.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(pause, kBusyTimeoutMs - waitedMs)));
    // Read again, as the stop may have come during the sleep. 0 makes SQLite fail the statement as
    // busy, 1 makes it try the lock again.
    return waitsStopped ? 0 : 1;
}

// What SQLite's failure was: a write the system refused for want of room
// (SQLite says SQLITE_FULL, or an I/O error where growing a file failed), or
// SQLite's own words. what: the step, empty for a statement run whole.
LibraryError failureOf(sqlite3* db, const char* what, const std::string& words) {
    // Extended codes are on for an open connection, so the tests below compare the low byte alone:
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xFF is 10, SQLITE_IOERR.
    const int code = db ? sqlite().errcode(db) : SQLITE_NOMEM;
    // The error number is the last I/O failure's, so of this one only for
    // an I/O failure.
    const int system = db && (code & 0xFF) == SQLITE_IOERR ? sqlite().systemErrno(db) : 0;
    if (system == ENOSPC || system == EDQUOT) return LibraryError(reason::NoRoom{.systemError = system});
    // A short write SQLite takes for a full disk leaves no error number.
    if ((code & 0xFF) == SQLITE_FULL) return LibraryError(reason::NoRoom{.systemError = ENOSPC});
    return LibraryError(reason::SqliteFailed{.step = what, .sqliteWords = words, .code = code});
}

// To be called straight after the call that failed: another call on the same connection may
// replace the error code and message read here.
[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw failureOf(db, what, db ? sqlite().errmsg(db) : "out of memory");
}

void byteAt(sqlite3_context* context, int, sqlite3_value** values) {
    // The types are checked first because SQLite would otherwise convert a number or a text to the
    // type asked for.
    if (sqlite().valueType(values[0]) != SQLITE_BLOB || sqlite().valueType(values[1]) != SQLITE_INTEGER) {
        sqlite().resultNull(context);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(sqlite().valueBlob(values[0]));
    const sqlite3_int64 size = sqlite().valueBytes(values[0]);
    const sqlite3_int64 index = sqlite().valueInt64(values[1]);
    // For a blob of 3 bytes, indexes 0 to 2 give a byte, and -1 or 3 give NULL. The comparison
    // stays in 64 bits, so a huge index is not cut down to a valid one.
    if (!bytes || index < 0 || index >= size) {
        sqlite().resultNull(context);
        return;
    }
    sqlite().resultInt(context, bytes[index]);
}

}  // namespace

Connection::Connection(const std::filesystem::path& file, Access access) {
    // The link is followed here, once: SQLite then keeps its journal beside
    // the real file, where every other connection finds it.
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, as when a library is about
    // to be created.
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // If the path could not be resolved, the path as given is tried, and SQLITE_OPEN_NOFOLLOW
    // makes SQLite refuse it if it holds a link.
    const int opened = sqlite().open((error ? file : real).c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (opened != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. The handle is
        // closed here because a constructor that throws gets no destructor call.
        const std::string why = db_ ? sqlite().errmsg(db_) : "out of memory";
        sqlite().close(db_);
        db_ = nullptr;
        throw LibraryError(reason::CannotOpen{why});
    }
    sqlite().busyHandler(db_, waitForTheLock, nullptr);
    sqlite().extendedResultCodes(db_, 1);
}

// Every Statement of this connection must be gone by now: sqlite3_close refuses to close while one
// is not finalized.
Connection::~Connection() { sqlite().close(db_); }

void Connection::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite().exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is SQLite's own allocation: it is copied, then freed before the throw, which
        // would otherwise leak it.
        const std::string why = message ? message : sqlite().errmsg(db_);
        sqlite().free(message);
        throw failureOf(db_, "", why);
    }
}

bool Connection::executeIfFree(const char* sql) {
    // With no handler, a lock held elsewhere fails the statement at once.
    sqlite().busyHandler(db_, nullptr, nullptr);
    const bool done = sqlite().exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Put back on success and failure alike, or later statements would no longer wait for a lock.
    sqlite().busyHandler(db_, waitForTheLock, nullptr);
    return done;
}

Statement Connection::prepare(const char* sql) { return Statement(*this, sql); }

int Connection::changes() const { return sqlite().changes(db_); }

// SQLite leaves autocommit at BEGIN and returns to it at COMMIT or ROLLBACK, also when it rolls
// back by itself after an error.
bool Connection::inTransaction() const { return sqlite().getAutocommit(db_) == 0; }

void Connection::interrupt() { sqlite().interrupt(db_); }

// A wait in the middle of a pause sleeps it out, 100 ms at most, before it sees the flag.
void Connection::stopEveryWait() { waitsStopped = true; }

void Connection::defineByteAt() {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // The 2 fixes the number of arguments, which lets byteAt read values[0] and values[1] without
    // looking at the count.
    if (sqlite().createFunction(db_, "byte_at", 2, flags, nullptr, byteAt, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db_, "cannot define byte_at");
    }
}

// Only the first statement in the text is compiled. The connection is kept by pointer, so it must
// outlive the statement and stay where it is.
Statement::Statement(Connection& connection, const char* sql) : connection_(&connection) {
    if (sqlite().prepare(connection.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
        fail(connection.handle(), "cannot prepare a query");
    }
}

Statement::~Statement() { sqlite().finalize(statement_); }

// The source is left with a null statement, which its destructor may finalize without effect, so
// the handle is finalized once.
Statement::Statement(Statement&& other) noexcept : connection_(other.connection_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite().bindInt64(statement_, index, value) != SQLITE_OK) fail(connection_->handle(), "cannot bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text during the call, so the caller's buffer may go
    // before step(). The size is passed because a view need not end in a NUL.
    if (sqlite().bindText(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(connection_->handle(), "cannot bind");
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite().bindNull(statement_, index) != SQLITE_OK) fail(connection_->handle(), "cannot bind");
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    // Copied as text is. An empty span with a null pointer binds NULL, not an empty blob.
    if (sqlite().bindBlob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(connection_->handle(), "cannot bind");
    }
    return *this;
}

bool Statement::step() {
    const int result = sqlite().step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // A lock not freed in time and an interrupt end here too, as exceptions, so false means only
    // that the rows ran out.
    fail(connection_->handle(), "query failed");
}

void Statement::reset() {
    // The result is ignored because it repeats the failure of the last step, which step() has
    // already thrown.
    sqlite().reset(statement_);
    // SQLite keeps bound values over a reset. Cleared, a value not bound again is NULL rather than
    // the last run's.
    sqlite().clearBindings(statement_);
}

// NULL reads as 0, so ask isNull() where the two differ.
std::int64_t Statement::integer(int column) const { return sqlite().columnInt64(statement_, column); }

std::string Statement::text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and change the
    // byte count. The length also keeps any NUL inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite().columnText(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite().columnBytes(statement_, column))) : std::string();
}

std::vector<std::uint8_t> Statement::blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite().columnBlob(statement_, column));
    // SQLite gives a null pointer for an empty blob as well as for NULL, and isNull() tells them
    // apart.
    if (!bytes) return {};
    return {bytes, bytes + sqlite().columnBytes(statement_, column)};
}

std::span<const std::uint8_t> Statement::blobView(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite().columnBlob(statement_, column));
    if (!bytes) return {};
    return {bytes, static_cast<std::size_t>(sqlite().columnBytes(statement_, column))};
}

// To be asked before the column is read as another type, since SQLite leaves the type undefined
// after a conversion.
bool Statement::isNull(int column) const { return sqlite().columnType(statement_, column) == SQLITE_NULL; }

WriteTransaction::WriteTransaction(Connection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock now, so any wait for another writer happens before the
    // transaction has read or written anything.
    connection_.execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    // A commit() that threw leaves done_ false, so it is rolled back here too.
    if (done_) return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const LibraryError&) {
        // Nothing more can be done: SQLite rolls back an unfinished
        // transaction when the connection closes.
    }
}

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection) {
    // The open transaction belongs to whoever began it: began_ stays false, and the destructor
    // does not end it.
    if (connection_.inTransaction()) return;
    connection_.execute("BEGIN");
    began_ = true;
}

ReadTransaction::~ReadTransaction() {
    if (!began_) return;
    try {
        connection_.execute("COMMIT");
    } catch (const LibraryError&) {
        // Nothing was written: SQLite ends the reads when the connection closes.
    }
}

void WriteTransaction::commit() {
    connection_.execute("COMMIT");
    // Reached only when COMMIT succeeded, so a failed one is neither counted nor kept from the
    // rollback.
    done_ = true;
    ++connection_.commits_;
}

}  // namespace orbelune::library
