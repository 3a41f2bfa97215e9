// SPDX-License-Identifier: MIT
#include "library/library.h"

#include <cstdlib>
#include <sqlite3.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "library/schema.h"
#include "library/upgrade_backup.h"

namespace orbelune::library {

std::filesystem::path defaultLibraryPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path folder;
    if (data && *data == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        // Never the current folder, wherever that happens to be.
        if (!home || *home != '/') return {};
        folder = std::filesystem::path(home) / ".local" / "share";
    }
    return folder / "orbelune" / "library.sqlite3";
}

std::filesystem::path keptPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

Library::Library(const std::filesystem::path& file, Access access) : file_(file), access_(access) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw LibraryError(reason::NotAFile{});
    }
    if (access == Access::ReadOnly && !std::filesystem::exists(status)) {
        throw LibraryError(reason::NoLibraryYet{});
    }
    if (access == Access::ReadWrite && file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    if (access == Access::ReadOnly) {
        openForReading();
        return;
    }
    db_ = std::make_unique<Connection>(file, access);
    db_->defineByteAt();
    // Before anything is changed: another program's database, or a library
    // of a newer Orbelune, is left exactly as it was.
    if (!isALibraryOrNothing(*db_)) {
        throw LibraryError(reason::NotALibrary{});
    }
    if (const int version = schemaVersion(*db_); version > kSchemaVersion) {
        throw LibraryError(reason::NewerVersion{.file = file, .version = version});
    }
    // A page cache that does not grow with the library (an add of a million
    // programs spills to the WAL as it goes), and reads straight from the
    // file.
    db_->execute("PRAGMA cache_size=-8192; PRAGMA mmap_size=1073741824;");

    // A library of this version opens without a lock, so that a search
    // never waits for another process's add; only a migration takes one,
    // and looks at the version again once it holds it.
    if (schemaVersion(*db_) == kSchemaVersion) return;
    try {
        upgrade();
    } catch (const LibraryError&) {
        leaveAtRest();
        if (!std::filesystem::exists(status)) removeTheLibraryNotMade();
        throw;
    }
}

void Library::upgrade() {
    // In rollback-journal mode, as the library rests, each write on the disk
    // before the commit: an upgrade that fails, for want of room too, leaves
    // the library as it was and readable by any user, which a switch to WAL
    // mode made first would not on a full disk (its -shm no longer fits);
    // the folder too, as the journal's removal is the commit.
    db_->execute("PRAGMA synchronous=EXTRA");
    WriteTransaction migration(*db_);
    // Under the lock: another process may have brought it up to date since.
    const int version = schemaVersion(*db_);
    if (version == kSchemaVersion) return;
    // A library being made has nothing to keep; any other is copied first,
    // while this connection's lock keeps every writer out.
    if (holdsNothing(*db_)) {
        migrate(*db_, file_);
        migration.commit();
        return;
    }
    const std::filesystem::path backup = backupPath(file_, version);
    keepBackup(file_, backup);
    try {
        migrate(*db_, file_);
        migration.commit();
    } catch (const LibraryError& error) {
        // Rolled back as the transaction is left.
        throw LibraryError(reason::UpgradeFailed{.backup = backup, .why = error.what()});
    }
    dropEarlierBackups(file_, backup);
}

void Library::removeTheLibraryNotMade() {
    // A disk too full to make the library can be too full for SQLite to
    // leave WAL mode, and its -wal and -shm would stay beside a file of
    // nothing: none is made where there was none.
    db_.reset();
    std::error_code ignored;
    for (const char* end : {"-wal", "-shm", "-journal", ""}) std::filesystem::remove(file_.string() + end, ignored);
}

bool metAJournalSwitch(const LibraryFailure& failure) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&failure);
    if (!refused) return false;
    const int code = refused->code;
    return (code & 0xFF) == SQLITE_CANTOPEN || (code & 0xFF) == SQLITE_BUSY || code == SQLITE_READONLY_DIRECTORY ||
           code == SQLITE_READONLY_RECOVERY || code == SQLITE_READONLY_CANTINIT || code == SQLITE_READONLY_CANTLOCK;
}

namespace {

// Whether the reading met the rollback journal of a change cut short, which
// a read-only connection may not play back.
bool leftAnUnfinishedChange(const LibraryFailure& failure) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&failure);
    return refused && refused->code == SQLITE_READONLY_ROLLBACK;
}

// Whether this user may write the file and make and remove files beside it,
// as SQLite's journals need.
bool mayWriteBeside(const std::filesystem::path& file) {
    return ::access(file.c_str(), W_OK) == 0 &&
           ::access((file.has_parent_path() ? file.parent_path() : ".").c_str(), W_OK) == 0;
}

}  // namespace

bool wasInterrupted(const LibraryFailure& failure) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&failure);
    return refused && (refused->code & 0xFF) == SQLITE_INTERRUPT;
}

void Library::interrupt() { db_->interrupt(); }

WriteTransaction Library::writing() {
    if (!wroteInWal_) {
        enterWalMode();
        wroteInWal_ = true;
    }
    return WriteTransaction(*db_);
}

void Library::openForReading() {
    // A search that meets the library while a writer switches its journal
    // mode asks again a while.
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        try {
            db_ = std::make_unique<Connection>(file_, Access::ReadOnly);
            db_->defineByteAt();
            if (!isALibraryOrNothing(*db_)) throw LibraryError(reason::NotALibrary{});
            break;
        } catch (const LibraryError& error) {
            db_.reset();
            if (leftAnUnfinishedChange(error.failure()) && attempt < kAttempts) {
                undoUnfinishedChange();
                continue;
            }
            if (!metAJournalSwitch(error.failure()) || attempt == kAttempts) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // A file of no bytes, or a database of nothing: no library is made for
    // a look.
    if (holdsNothing(*db_)) throw LibraryError(reason::NoLibraryYet{});
    const int version = schemaVersion(*db_);
    if (version == kSchemaVersion) return;
    if (version > kSchemaVersion) throw LibraryError(reason::NewerVersion{.file = file_, .version = version});
    // A library an earlier Orbelune made is brought up to date once, by the
    // first look at it that may write it, a search included.
    if (::access(file_.c_str(), W_OK) == 0) {
        db_.reset();
        try {
            Library(file_, Access::ReadWrite);
        } catch (const LibraryError&) {
            // Left as it was (no room for the upgrade or its copy, the
            // library in use): searched as it is, as one the user may not
            // write.
        }
        db_ = std::make_unique<Connection>(file_, Access::ReadOnly);
        db_->defineByteAt();
    }
    // Read as it is wherever its tables allow, rather than not at all: the
    // marks come out of it, and what it cannot answer says what to do.
    if (const int now = schemaVersion(*db_); now < kSchemaVersion) readAsItIs(*db_, now);
}

void Library::undoUnfinishedChange() {
    // Said rather than left to fail: every search would, until something wrote.
    if (!mayWriteBeside(file_)) throw LibraryError(reason::UnfinishedChange{.file = file_});
    // A connection that may write plays the journal back at its first read,
    // and the library is as it was before the change began.
    Connection writer(file_, Access::ReadWrite);
    Statement read = writer.prepare("SELECT count(*) FROM sqlite_master");
    read.step();
}

bool Library::switchJournalMode(const std::string& mode, int attempts, std::chrono::milliseconds pause) {
    const std::string sql = "PRAGMA journal_mode=" + mode;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(pause);
        if (!db_->executeIfFree(sql.c_str())) continue;
        // A switch SQLite could not make leaves the mode as it was, and says so.
        Statement now = db_->prepare("PRAGMA journal_mode");
        if (now.step() && now.text(0) == mode) return true;
    }
    return false;
}

void Library::enterWalMode() {
    // Leaving rollback-journal mode needs a moment when no other connection
    // reads. A search that holds it longer leaves this writer in rollback-
    // journal mode: as safe, only making searches wait while it commits.
    const bool wal = switchJournalMode("wal", 100, std::chrono::milliseconds(20));
    // A change is on the disk once its commit returns, so that a mark made a
    // moment before a power cut is still there: in WAL mode FULL syncs the
    // WAL at each commit; in rollback-journal mode the commit is the
    // journal's deletion, kept only once its folder is synced too (EXTRA).
    db_->execute(wal ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA");
}

Library::~Library() { leaveAtRest(); }

void Library::leaveAtRest() {
    // At rest the library is in rollback-journal mode: a user who may not
    // write its folder (or a read-only mount) can then search it, which WAL
    // mode allows only while its -shm file is there, and a search leaves no
    // file beside it. The switch needs a moment when no other connection has
    // the library open: a writer asks a few times, then leaves it to the
    // next connection that may write, a search of the owner's included. A
    // library already at rest is not written.
    if (!db_) return;
    try {
        if (access_ == Access::ReadWrite && wroteInWal_) {
            switchJournalMode("delete", 20, std::chrono::milliseconds(5));
            return;
        }
        bool wal = false;
        {
            Statement mode = db_->prepare("PRAGMA journal_mode");
            wal = mode.step() && mode.text(0) == "wal";
        }
        if (!wal || !mayWriteBeside(file_)) return;
        if (access_ == Access::ReadWrite) {
            db_->executeIfFree("PRAGMA journal_mode=DELETE");
            return;
        }
        db_.reset();
        Connection writer(file_, Access::ReadWrite);
        writer.executeIfFree("PRAGMA journal_mode=DELETE");
    } catch (const LibraryError&) {
        // Left to the next: the library is whole in either mode.
    }
}

}  // namespace orbelune::library
