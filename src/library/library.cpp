// SPDX-License-Identifier: MIT
#include "library/library.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>
#include <exception>
#include <thread>

#include "library/name_search.h"
#include "library/sqlite.h"
#include "model/name_text.h"
#include "model/nearest_sounds.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/messages.h"
#include "tools/sysex_files.h"

namespace orbelune::library {
namespace {

// Each entry brings a library of the version before it to its own version.
// A library is never changed in any other way, so that one made by any
// earlier Orbelune opens.
constexpr const char* kMigrations[] = {
    // 1: files and their programs.
    "CREATE TABLE files("
    "  id INTEGER PRIMARY KEY,"
    "  path TEXT NOT NULL UNIQUE,"
    "  size INTEGER NOT NULL,"
    "  mtime INTEGER NOT NULL,"
    "  kind TEXT NOT NULL);"
    "CREATE TABLE programs("
    "  file_id INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE,"
    "  position INTEGER NOT NULL,"
    "  bank INTEGER,"
    "  number INTEGER,"
    "  name TEXT NOT NULL,"
    "  sound INTEGER NOT NULL,"
    "  full INTEGER NOT NULL,"
    "  PRIMARY KEY(file_id, position)) WITHOUT ROWID;"
    "CREATE INDEX programs_by_sound ON programs(sound);",
    // 2: each program's category and data bytes, searched without reading
    // the files again; filled in from the files by fillSoundColumns().
    "ALTER TABLE programs ADD COLUMN category INTEGER;"
    "ALTER TABLE programs ADD COLUMN data BLOB;"
    "CREATE INDEX programs_by_category ON programs(category);",
    // 3: each file's sounds packed in one row, the parameters a search for
    // the nearest sounds reads; filled in by fillPackedSounds().
    "CREATE TABLE packed_sounds("
    "  file_id INTEGER PRIMARY KEY,"
    "  sounds BLOB NOT NULL);",
    // 4: the user's marks of sounds, by fingerprint, and the spelling each
    // tag was first typed with.
    "CREATE TABLE marks("
    "  sound INTEGER PRIMARY KEY,"
    "  favourite INTEGER NOT NULL DEFAULT 0,"
    "  hidden INTEGER NOT NULL DEFAULT 0,"
    "  note TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE tag_names(folded TEXT PRIMARY KEY, shown TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE tags(sound INTEGER NOT NULL, folded TEXT NOT NULL, PRIMARY KEY(sound, folded)) WITHOUT ROWID;"
    "CREATE INDEX tags_by_name ON tags(folded);"
    // and sets: named, ordered lists of sounds, each with the name it was
    // put in under, to say which one no file holds any more.
    "CREATE TABLE sets(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE set_sounds(set_id INTEGER NOT NULL, position INTEGER NOT NULL, sound INTEGER NOT NULL,"
    "  name TEXT NOT NULL, PRIMARY KEY(set_id, position)) WITHOUT ROWID;",
    // 5: names found without reading every program: each program's name in
    // a trigram index, by its file's id and its position in one number, with
    // a copy of the name to compare without reading the program; and names
    // in order, for sorting.
    "CREATE VIRTUAL TABLE program_names USING fts5(name, tokenize='trigram');"
    "INSERT INTO program_names(rowid, name) SELECT file_id << 32 | position, name FROM programs;"
    "CREATE INDEX programs_by_name ON programs(name);",
};
static_assert(std::size(kMigrations) == Library::kSchemaVersion);

// The favourite mark of each row's sound rides with it: the Library
// window's star.
constexpr const char* kColumns =
    "f.path, p.position, f.kind, p.bank, p.number, p.name, p.sound, p.full, p.category, p.data, "
    "EXISTS(SELECT 1 FROM marks m WHERE m.sound = p.sound AND m.favourite) AS favourite";
constexpr int kGroupColumn = 11;
const std::string kRowColumns = std::string("SELECT ") + kColumns + " FROM programs p JOIN files f ON f.id = p.file_id ";

struct IndexedProgram {
    std::optional<int> bank;
    std::optional<int> number;
    std::string name;
    model::Fingerprints prints;
    std::optional<int> category;
    model::Bytes data;
};

struct IndexedFile {
    std::string path;
    std::int64_t size;
    std::int64_t mtime;
    std::string kind;
    std::vector<IndexedProgram> programs;
};

std::int64_t stored(std::uint64_t value) { return static_cast<std::int64_t>(value); }

std::filesystem::path absoluteOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// A file's sounds as packed_sounds keeps them: for each program whose data
// reach the sound, its position (4 bytes, least significant first), then
// its sound's parameters.
constexpr std::size_t kPackedSoundSize = 4 + model::kSoundParameterCount;

void appendPackedSound(std::vector<std::uint8_t>& packed, std::size_t position, std::span<const std::uint8_t> data) {
    if (data.size() < model::kSoundParameterCount) return;
    for (int shift = 0; shift < 32; shift += 8) packed.push_back(static_cast<std::uint8_t>(position >> shift));
    packed.insert(packed.end(), data.begin(), data.begin() + model::kSoundParameterCount);
}

std::size_t positionOfPacked(const std::uint8_t* record) {
    return std::size_t{record[0]} | std::size_t{record[1]} << 8 | std::size_t{record[2]} << 16 |
           std::size_t{record[3]} << 24;
}

// A name's text without the spaces that pad it.
std::string unpadded(std::string name) {
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

ProgramRow rowOf(const Statement& query) {
    ProgramRow row;
    row.file = query.text(0);
    row.position = static_cast<std::size_t>(query.integer(1));
    row.kind = query.text(2);
    if (!query.isNull(3)) row.bankLetter = model::bankLetter(static_cast<std::uint8_t>(query.integer(3)));
    if (!query.isNull(4)) row.number = static_cast<int>(query.integer(4));
    row.name = query.text(5);
    row.sound = static_cast<std::uint64_t>(query.integer(6));
    row.full = static_cast<std::uint64_t>(query.integer(7));
    if (!query.isNull(8)) row.category = static_cast<int>(query.integer(8));
    row.data = query.blob(9);
    row.favourite = query.integer(10) != 0;
    return row;
}

std::vector<ProgramRow> rowsOf(Statement& query) {
    std::vector<ProgramRow> rows;
    while (query.step()) rows.push_back(rowOf(query));
    return rows;
}

// Turns every "%", "_" and "\" of the user's text into itself for LIKE.
std::string likePattern(const std::string& text) {
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

std::optional<IndexedFile> describe(const std::filesystem::path& file, const struct stat& info,
                                    AddReport& report) {
    const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
    if (checked.refusal) {
        report.refused.emplace_back(file, tools::textOnOneLine(*checked.refusal));
        return std::nullopt;
    }
    IndexedFile indexed{file.string(), static_cast<std::int64_t>(info.st_size),
                        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                        sysex::kindName(checked.check.kind), {}};
    for (const model::Program& found : sysex::programsOf(checked.check.dump, checked.check.kind)) {
        IndexedProgram program;
        if (found.bank() && found.number()) {
            program.bank = *found.bank();
            program.number = model::shownProgramNumber(*found.number());
        }
        program.name = std::string(model::NameUtf8(found.nameBytes().view()).view());
        program.prints = found.fingerprints();
        if (const std::optional<std::uint8_t> category = found.category()) program.category = *category;
        program.data = found.data();
        indexed.programs.push_back(std::move(program));
    }
    return indexed;
}

// The files an add has read, in a private temporary database attached to
// the library's connection (SQLite removes it when detached): written while
// reading, without the library's write lock, and read once in the
// transaction. Writes go in batches, so that the reading never holds one
// long transaction of its own.
class Staging {
public:
    explicit Staging(Connection& db) : db_(attached(db)) {}
    ~Staging() {
        try {
            if (open_) db_.execute("COMMIT");
            db_.execute("DETACH DATABASE staging");
        } catch (const LibraryError&) {
            // Removed with the connection all the same.
        }
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    void keep(const IndexedFile& file) {
        if (!open_) {
            db_.execute("BEGIN");
            open_ = true;
        }
        // A file's programs are the rows from its first, in order: no index needed.
        packed_.clear();
        for (std::size_t k = 0; k < file.programs.size(); ++k) {
            const IndexedProgram& program = file.programs[k];
            appendPackedSound(packed_, k, program.data);
            if (program.bank) insertProgram_.bind(1, std::int64_t{*program.bank}); else insertProgram_.bindNull(1);
            if (program.number) insertProgram_.bind(2, std::int64_t{*program.number}); else insertProgram_.bindNull(2);
            insertProgram_.bind(3, program.name).bind(4, stored(program.prints.sound)).bind(5, stored(program.prints.full));
            if (program.category) insertProgram_.bind(6, std::int64_t{*program.category}); else insertProgram_.bindNull(6);
            insertProgram_.bindBlob(7, program.data);
            insertProgram_.step();
            if (k == 0) first_ = insertProgram_.integer(0);
            insertProgram_.reset();
        }
        insertFile_.bind(1, file.path).bind(2, file.size).bind(3, file.mtime).bind(4, file.kind);
        insertFile_.bind(5, file.programs.empty() ? std::int64_t{0} : first_);
        insertFile_.bind(6, static_cast<std::int64_t>(file.programs.size()));
        insertFile_.bindBlob(7, packed_);
        insertFile_.step();
        insertFile_.reset();
        if (++inBatch_ == kBatch) finishReading();
    }
    // Ends the batch being written, before the library's own transaction.
    void finishReading() {
        if (!open_) return;
        db_.execute("COMMIT");
        open_ = false;
        inBatch_ = 0;
    }

private:
    static Connection& attached(Connection& db) {
        db.execute(
            // Nothing to keep safe there: a crash loses a copy of what the files hold.
            "ATTACH DATABASE '' AS staging; PRAGMA staging.cache_size=-2048; PRAGMA staging.journal_mode=OFF;"
            " PRAGMA staging.synchronous=OFF;"
            "CREATE TABLE staging.files(path TEXT, size INTEGER, mtime INTEGER, kind TEXT, first INTEGER,"
            " programs INTEGER, sounds BLOB);"
            "CREATE TABLE staging.programs(bank INTEGER, number INTEGER, name TEXT, sound INTEGER, full INTEGER,"
            " category INTEGER, data BLOB);");
        return db;
    }

    static constexpr std::size_t kBatch = 256;
    // Attached first: the statements below are prepared on its tables.
    Connection& db_;
    Statement insertFile_{db_, "INSERT INTO staging.files(path, size, mtime, kind, first, programs, sounds) "
                               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"};
    std::vector<std::uint8_t> packed_;
    Statement insertProgram_{db_, "INSERT INTO staging.programs(bank, number, name, sound, full, category, data) "
                                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING rowid"};
    std::int64_t first_ = 0;
    bool open_ = false;
    std::size_t inBatch_ = 0;
};

}  // namespace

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
    // Before anything is changed: another program's database is left
    // exactly as it was.
    if (!isOurs()) {
        throw LibraryError(reason::NotALibrary{});
    }
    // Written in WAL mode, so that a search in another process goes on while
    // an add writes; at rest in rollback-journal mode (see ~Library). A page
    // cache that does not grow with the library (an add of a million programs
    // spills to the WAL as it goes), and reads straight from the file. A
    // file's programs go with it by the statements below rather than by a
    // foreign key, which would look its file up again for every program
    // written.
    enterWalMode();
    db_->execute("PRAGMA cache_size=-8192; PRAGMA mmap_size=1073741824;");

    // A library of this version opens without a lock, so that a search
    // never waits for another process's add; only a migration takes one,
    // and looks at the version again once it holds it.
    if (schemaVersion() == kSchemaVersion) return;
    WriteTransaction migration(*db_);
    const int version = schemaVersion();
    if (version > kSchemaVersion) {
        throw LibraryError(reason::NewerVersion{.file = file, .version = version});
    }
    for (int next = version; next < kSchemaVersion; ++next) {
        db_->execute(kMigrations[next]);
        if (next + 1 == 2) fillSoundColumns();
        if (next + 1 == 3) fillPackedSounds();
    }
    db_->execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    migration.commit();
}

// An empty database is a library about to be made; one with tables is ours
// only with a version and the tables of a library.
bool metAJournalSwitch(const LibraryFailure& failure) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&failure);
    if (!refused) return false;
    const int code = refused->code;
    return (code & 0xFF) == SQLITE_CANTOPEN || (code & 0xFF) == SQLITE_BUSY || code == SQLITE_READONLY_DIRECTORY ||
           code == SQLITE_READONLY_RECOVERY || code == SQLITE_READONLY_CANTINIT || code == SQLITE_READONLY_CANTLOCK;
}

bool wasInterrupted(const LibraryFailure& failure) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&failure);
    return refused && (refused->code & 0xFF) == SQLITE_INTERRUPT;
}

void Library::interrupt() { db_->interrupt(); }

void Library::openForReading() {
    // A search that meets the library while a writer switches its journal
    // mode asks again a while.
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        try {
            db_ = std::make_unique<Connection>(file_, Access::ReadOnly);
            db_->defineByteAt();
            if (!isOurs()) throw LibraryError(reason::NotALibrary{});
            break;
        } catch (const LibraryError& error) {
            if (!metAJournalSwitch(error.failure()) || attempt == kAttempts) throw;
            db_.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    const int version = schemaVersion();
    if (version == kSchemaVersion) return;
    // A library an earlier Orbelune made is brought up to date once, by the
    // first look at it that may write it, a search included.
    if (version < kSchemaVersion && ::access(file_.c_str(), W_OK) == 0) {
        db_.reset();
        Library(file_, Access::ReadWrite);
        db_ = std::make_unique<Connection>(file_, Access::ReadOnly);
        db_->defineByteAt();
        if (schemaVersion() == kSchemaVersion) return;
    }
    throw LibraryError(reason::OtherVersion{});
}

bool Library::isOurs() {
    // Reads the first page: a file that is no database says so here.
    db_->execute("SELECT 1 FROM sqlite_master LIMIT 1");
    Statement query = db_->prepare(
        "SELECT (SELECT count(*) FROM sqlite_master), "
        "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('files', 'programs'))");
    query.step();
    const std::int64_t objects = query.integer(0);
    const std::int64_t ourTables = query.integer(1);
    return objects == 0 || (schemaVersion() >= 1 && ourTables == 2);
}

int Library::schemaVersion() {
    Statement query = db_->prepare("PRAGMA user_version");
    query.step();
    return static_cast<int>(query.integer(0));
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
    // NORMAL is safe in WAL mode only; a rollback journal is flushed in full.
    db_->execute(wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
}

Library::~Library() {
    // At rest the library is in rollback-journal mode: a user who may not
    // write its folder (or a read-only mount) can then search it, which WAL
    // mode allows only while its -shm file is there, and a search leaves no
    // file beside it. The switch needs a moment when no other connection has
    // the library open: a writer asks a few times, then leaves it to the
    // next connection that may write, a search of the owner's included.
    if (!db_) return;
    try {
        if (access_ == Access::ReadWrite) {
            switchJournalMode("delete", 20, std::chrono::milliseconds(5));
            return;
        }
        bool wal = false;
        {
            Statement mode = db_->prepare("PRAGMA journal_mode");
            wal = mode.step() && mode.text(0) == "wal";
        }
        if (!wal || ::access(file_.c_str(), W_OK) != 0 ||
            ::access((file_.has_parent_path() ? file_.parent_path() : ".").c_str(), W_OK) != 0) {
            return;
        }
        db_.reset();
        Connection writer(file_, Access::ReadWrite);
        writer.executeIfFree("PRAGMA journal_mode=DELETE");
    } catch (const LibraryError&) {
        // Left to the next: the library is whole in either mode.
    }
}

void Library::fillSoundColumns() {
    Statement files = db_->prepare("SELECT id, path FROM files");
    Statement programs = db_->prepare("SELECT position, full FROM programs WHERE file_id = ?1");
    Statement update = db_->prepare("UPDATE programs SET category = ?3, data = ?4 WHERE file_id = ?1 AND position = ?2");
    while (files.step()) {
        const std::int64_t id = files.integer(0);
        const sysex::CheckedDump checked = sysex::checkDumpAsItIs(files.text(1));
        // A file gone or refused keeps its rows as they were: the next add
        // of it drops or indexes it again.
        if (checked.refusal) continue;
        const std::vector<model::Program> found = sysex::programsOf(checked.check.dump, checked.check.kind);
        programs.bind(1, id);
        while (programs.step()) {
            const auto position = static_cast<std::size_t>(programs.integer(0));
            if (position >= found.size() || stored(found[position].fingerprints().full) != programs.integer(1)) continue;
            const model::Program& program = found[position];
            update.bind(1, id).bind(2, programs.integer(0));
            if (const std::optional<std::uint8_t> category = program.category()) update.bind(3, std::int64_t{*category});
            update.bindBlob(4, program.data());
            update.step();
            update.reset();
        }
        programs.reset();
    }
}

void Library::fillPackedSounds() {
    Statement files = db_->prepare("SELECT id FROM files");
    Statement programs = db_->prepare("SELECT position, data FROM programs WHERE file_id = ?1 ORDER BY position");
    Statement insert = db_->prepare("INSERT INTO packed_sounds(file_id, sounds) VALUES(?1, ?2)");
    std::vector<std::uint8_t> packed;
    while (files.step()) {
        packed.clear();
        programs.bind(1, files.integer(0));
        while (programs.step()) {
            appendPackedSound(packed, static_cast<std::size_t>(programs.integer(0)), programs.blobView(1));
        }
        programs.reset();
        // A file with no sound to measure needs no row.
        if (packed.empty()) continue;
        insert.bind(1, files.integer(0)).bindBlob(2, packed);
        insert.step();
        insert.reset();
    }
}

AddReport Library::add(const std::vector<std::filesystem::path>& named, const AddProgress& progress,
                       const std::atomic<bool>* cancel, const AddStages& stages) {
    std::vector<std::filesystem::path> roots;
    for (const auto& path : named) roots.push_back(absoluteOf(path));
    tools::GatheredFiles gathered = tools::gatherSysExFiles(roots);
    AddReport report;
    report.filesSeen = gathered.files.size();
    for (auto& [path, why] : gathered.unreadable) report.refused.emplace_back(path, why);

    // Read and described before the write transaction, so that another
    // process adding meanwhile waits only for the writes.
    // What is read is kept in a private temporary database beside, not in
    // memory, so that an add of a million programs takes no more memory than
    // one of a thousand; it is copied into the library in the transaction.
    Staging staging(*db_);
    std::set<std::string> toDrop;
    std::set<std::string> seen;
    Statement known = db_->prepare("SELECT size, mtime FROM files WHERE path = ?1");
    for (std::size_t i = 0; i < gathered.files.size(); ++i) {
        if (cancel && cancel->load()) {
            report.cancelled = true;
            return report;
        }
        if (progress) progress(i, gathered.files.size());
        const std::filesystem::path& file = gathered.files[i];
        const std::string path = file.string();
        seen.insert(path);
        struct stat info {};
        if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            report.refused.emplace_back(file, "not a readable file");
            toDrop.insert(path);
            continue;
        }
        known.bind(1, path);
        const std::int64_t mtime = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        const bool unchanged = known.step() && known.integer(0) == info.st_size && known.integer(1) == mtime;
        known.reset();
        if (unchanged) {
            ++report.filesUnchanged;
            continue;
        }
        if (std::optional<IndexedFile> indexed = describe(file, info, report)) {
            staging.keep(*indexed);
        } else {
            toDrop.insert(path);
        }
    }
    if (progress) progress(gathered.files.size(), gathered.files.size());

    // What the library holds under a path named: a file gone from a folder,
    // or everything under a folder or file named that is gone. Nothing is
    // dropped for not being seen where a folder could not be looked into.
    Statement under = db_->prepare("SELECT path FROM files WHERE path = ?1 OR (path > ?2 AND path < ?3)");
    const auto gone = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
    };
    const auto belowUnreadable = [&](const std::string& path) {
        return std::any_of(gathered.unreadable.begin(), gathered.unreadable.end(), [&](const auto& folder) {
            return path.starts_with((folder.first / "").string());
        });
    };
    for (const std::filesystem::path& root : roots) {
        const std::string prefix = (root / "").string();
        under.bind(1, root.string()).bind(2, prefix).bind(3, prefix.substr(0, prefix.size() - 1) + "0");
        bool held = false;
        while (under.step()) {
            held = true;
            const std::string path = under.text(0);
            if (!seen.count(path) && !belowUnreadable(path) && gone(path)) toDrop.insert(path);
        }
        under.reset();
        const bool missing = std::find(gathered.missing.begin(), gathered.missing.end(), root) != gathered.missing.end();
        if (missing && !held) report.missing.push_back(root);
    }

    staging.finishReading();
    if (stages.writing) stages.writing();
    WriteTransaction transaction(*db_);
    // Left without a commit, the transaction is rolled back: the library
    // stays as it was.
    const auto cancelledNow = [&] {
        report.cancelled = cancel && cancel->load();
        return report.cancelled;
    };
    for (const std::string& path : toDrop) {
        if (dropFile(path)) ++report.filesDropped;
    }
    Statement insertFile = db_->prepare("INSERT INTO files(path, size, mtime, kind) VALUES(?1, ?2, ?3, ?4) RETURNING id");
    Statement copyPrograms = db_->prepare(
        "INSERT INTO programs(file_id, position, bank, number, name, sound, full, category, data) "
        "SELECT ?1, rowid - ?2, bank, number, name, sound, full, category, data FROM staging.programs "
        "WHERE rowid >= ?2 AND rowid < ?2 + ?3 ORDER BY rowid");
    Statement copyNames = db_->prepare(
        "INSERT INTO program_names(rowid, name) SELECT ?1 << 32 | (rowid - ?2), name FROM staging.programs "
        "WHERE rowid >= ?2 AND rowid < ?2 + ?3");
    Statement copySounds = db_->prepare("INSERT INTO packed_sounds(file_id, sounds) VALUES(?1, ?2)");
    Statement staged =
        db_->prepare("SELECT first, path, size, mtime, kind, programs, sounds FROM staging.files ORDER BY rowid");
    while (staged.step()) {
        if (cancelledNow()) return report;
        const std::string path = staged.text(1);
        dropFile(path);
        insertFile.bind(1, path).bind(2, staged.integer(2)).bind(3, staged.integer(3)).bind(4, staged.text(4));
        insertFile.step();
        const std::int64_t id = insertFile.integer(0);
        insertFile.reset();
        copyPrograms.bind(1, id).bind(2, staged.integer(0)).bind(3, staged.integer(5));
        copyPrograms.step();
        copyPrograms.reset();
        copyNames.bind(1, id).bind(2, staged.integer(0)).bind(3, staged.integer(5));
        copyNames.step();
        copyNames.reset();
        if (!staged.blobView(6).empty()) {
            copySounds.bind(1, id).bindBlob(2, staged.blobView(6));
            copySounds.step();
            copySounds.reset();
        }
        ++report.filesIndexed;
        report.programsIndexed += static_cast<std::size_t>(staged.integer(5));
    }
    if (cancelledNow()) return report;
    if (stages.committing) stages.committing();
    transaction.commit();
    return report;
}

std::size_t Library::remove(const std::vector<std::filesystem::path>& paths) {
    WriteTransaction transaction(*db_);
    Statement under = db_->prepare("SELECT path FROM files WHERE path = ?1 OR (path > ?2 AND path < ?3)");
    // A set: a file under two of the paths is dropped, and counted, once.
    std::set<std::string> dropped;
    for (const std::filesystem::path& named : paths) {
        // An empty path names nothing; as a range it would meet every file.
        if (named.empty()) continue;
        const std::filesystem::path path = absoluteOf(named);
        const std::string prefix = (path / "").string();
        under.bind(1, path.string()).bind(2, prefix).bind(3, prefix.substr(0, prefix.size() - 1) + "0");
        while (under.step()) dropped.insert(under.text(0));
        under.reset();
    }
    for (const std::string& path : dropped) dropFile(path);
    transaction.commit();
    return dropped.size();
}

std::size_t Library::prune() {
    WriteTransaction transaction(*db_);
    const std::vector<std::string> gone = goneFiles();
    for (const std::string& path : gone) dropFile(path);
    transaction.commit();
    return gone.size();
}

std::vector<std::string> Library::goneFiles() {
    Statement query = db_->prepare("SELECT path FROM files ORDER BY path");
    std::vector<std::string> gone;
    while (query.step()) {
        std::string path = query.text(0);
        std::error_code error;
        // Only what is not there: a file behind a folder that cannot be
        // entered is not gone.
        if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found) {
            gone.push_back(std::move(path));
        }
    }
    return gone;
}

bool Library::dropFile(const std::string& path) {
    Statement held = db_->prepare("SELECT id FROM files WHERE path = ?1");
    held.bind(1, path);
    // Most files an add writes are new, and a delete from the names' index,
    // even of nothing, costs about what writing a file's names does.
    if (!held.step()) return false;
    const std::int64_t id = held.integer(0);
    Statement names = db_->prepare("DELETE FROM program_names WHERE rowid BETWEEN ?1 AND ?2");
    names.bind(1, id << 32).bind(2, id << 32 | 0xFFFFFFFF);
    names.step();
    Statement programs = db_->prepare("DELETE FROM programs WHERE file_id = ?1");
    programs.bind(1, id);
    programs.step();
    Statement sounds = db_->prepare("DELETE FROM packed_sounds WHERE file_id = ?1");
    sounds.bind(1, id);
    sounds.step();
    Statement file = db_->prepare("DELETE FROM files WHERE id = ?1");
    file.bind(1, id);
    file.step();
    return true;
}

namespace {

const char* orderOf(ProgramQuery::Order order) {
    switch (order) {
        case ProgramQuery::Order::Name: return "p.name";
        case ProgramQuery::Order::Bank: return "p.bank";
        case ProgramQuery::Order::Number: return "p.number";
        case ProgramQuery::Order::Group: return "grp";
        case ProgramQuery::Order::Position: return "p.position";
        case ProgramQuery::Order::Category: return "p.category";
        case ProgramQuery::Order::Place: break;
    }
    return "f.path";
}

const char* operatorOf(ParameterCondition::Comparison comparison) {
    using Comparison = ParameterCondition::Comparison;
    switch (comparison) {
        case Comparison::NotEqual: return " != ";
        case Comparison::Less: return " < ";
        case Comparison::LessOrEqual: return " <= ";
        case Comparison::Greater: return " > ";
        case Comparison::GreaterOrEqual: return " >= ";
        case Comparison::Equal: break;
    }
    return " = ";
}

// The values a query binds: ?1 is the name's pattern, ?2 and ?3 a page's
// limit and offset, ?4 the names' trigram query; the conditions' from ?5.
constexpr int kTrigramsValue = 4;
constexpr int kFirstConditionValue = 5;

// How a search meets its programs. Through the names' index, or walking
// every program in the order asked, so that a page's rows come as soon as
// they are met. Through the index, the programs themselves are read only
// when the search asks more of them than their names and places: every
// candidate is then a read of its program's row.
struct SearchShape {
    bool throughNames = false;
    bool readsPrograms = true;
    // Hidden sounds are left out; none may be, which needs no reading.
    bool leavesHiddenOut = true;
    // The index alone finds the names, none compared again.
    bool indexDecides = false;
};

// The query's conditions beyond the name, each value bound, never spliced:
// only the operators, from a fixed list, are written into the SQL.
std::string conditionsSql(const ProgramQuery& query, const SearchShape& shape) {
    std::string sql;
    int value = kFirstConditionValue;
    if (query.category) {
        sql.append("AND p.category = ?").append(std::to_string(value++)).append(" ");
    }
    for (const ParameterCondition& condition : query.conditions) {
        sql.append("AND byte_at(p.data, ?").append(std::to_string(value++)).append(")");
        sql.append(operatorOf(condition.comparison)).append("?").append(std::to_string(value++)).append(" ");
    }
    if (query.favouritesOnly) sql.append("AND p.sound IN (SELECT sound FROM marks WHERE favourite) ");
    for (std::size_t t = 0; t < query.tags.size(); ++t) {
        sql.append("AND p.sound IN (SELECT sound FROM tags WHERE folded = ?").append(std::to_string(value++)).append(") ");
    }
    if (shape.leavesHiddenOut) sql.append("AND p.sound NOT IN (SELECT sound FROM marks WHERE hidden) ");
    return sql;
}

void bindConditions(const ProgramQuery& query, Statement& statement) {
    int value = kFirstConditionValue;
    if (query.category) statement.bind(value++, std::int64_t{*query.category});
    for (const ParameterCondition& condition : query.conditions) {
        statement.bind(value++, static_cast<std::int64_t>(condition.parameter));
        statement.bind(value++, std::int64_t{condition.value});
    }
    for (const std::string& tag : query.tags) statement.bind(value++, foldedTag(tag));
}

// The name's own comparison, which decides whatever the index gave; no text
// holds every name.
std::string nameSql(const ProgramQuery& query, const SearchShape& shape) {
    return query.text.empty() || shape.indexDecides ? "?1 IS NOT NULL " : "p.name LIKE ?1 ESCAPE '\\' ";
}

bool holdsHiddenSounds(Connection& db) {
    Statement hidden = db.prepare("SELECT EXISTS(SELECT 1 FROM marks WHERE hidden)");
    return hidden.step() && hidden.integer(0) != 0;
}

// withColumns: the rows' columns are asked for, which only the programs
// hold, not their keys alone.
SearchShape shapeOf(Connection& db, const ProgramQuery& query, const std::optional<TrigramQuery>& trigrams,
                    bool withColumns) {
    SearchShape shape;
    const bool throughNames = trigrams.has_value();
    shape.throughNames = throughNames;
    shape.leavesHiddenOut = !query.withHidden && holdsHiddenSounds(db);
    using Order = ProgramQuery::Order;
    const bool orderOfNamesAndPlaces =
        query.order == Order::Place || query.order == Order::Name || query.order == Order::Position;
    const bool asksMoreThanNames = query.category || !query.conditions.empty() || query.favouritesOnly ||
                                   !query.tags.empty() || shape.leavesHiddenOut || !orderOfNamesAndPlaces;
    shape.readsPrograms = !throughNames || withColumns || asksMoreThanNames;
    // Comparing a name read with its program costs little; one read for it
    // alone is most of a search's time.
    shape.indexDecides = throughNames && trigrams->exact && !shape.readsPrograms;
    return shape;
}

// The programs a search meets, as p, and their files as f when asked for.
std::string programsSql(const SearchShape& shape, bool withFiles) {
    std::string sql;
    if (!shape.throughNames) {
        sql = " FROM programs p";
    } else if (shape.readsPrograms) {
        sql = " FROM program_names CROSS JOIN programs p ON p.file_id = program_names.rowid >> 32 "
              "AND p.position = program_names.rowid & 4294967295";
    } else {
        sql = " FROM (SELECT rowid >> 32 AS file_id, rowid & 4294967295 AS position, name FROM program_names "
              "WHERE program_names MATCH ?4) p";
    }
    if (withFiles) sql += " JOIN files f ON f.id = p.file_id";
    sql += " WHERE ";
    if (shape.throughNames && shape.readsPrograms) sql += "program_names MATCH ?4 AND ";
    return sql;
}

// The rows of the query, with the sound's group; values bound as above.
std::string duplicatesSql(const ProgramQuery& query, const char* columns) {
    std::string sql = "SELECT * FROM (SELECT ";
    sql.append(columns);
    sql.append(", DENSE_RANK() OVER (ORDER BY p.sound) AS grp FROM programs p JOIN files f ON f.id = p.file_id "
               "WHERE p.sound IN (SELECT sound FROM programs GROUP BY sound HAVING count(*) > 1) AND ");
    return sql.append(nameSql(query, SearchShape{})).append(conditionsSql(query, SearchShape{})).append(") ");
}

// The index narrows a search to its candidates; with more than this many,
// walking the programs in order meets a page of them sooner than sorting
// them all would.
constexpr std::int64_t kFewCandidates = 20000;

}  // namespace

std::optional<TrigramQuery> Library::fewCandidates(const std::string& text) {
    std::optional<TrigramQuery> trigrams = trigramQuery(text);
    if (!trigrams) return std::nullopt;
    Statement candidates = db_->prepare(
        "SELECT count(*) FROM (SELECT 1 FROM program_names WHERE program_names MATCH ?1 LIMIT ?2)");
    candidates.bind(1, trigrams->pieces).bind(2, kFewCandidates + 1);
    candidates.step();
    if (candidates.integer(0) > kFewCandidates) return std::nullopt;
    return trigrams;
}

std::size_t Library::count(const ProgramQuery& query) {
    // Counting reads only what it counts: through the index whenever it
    // narrows at all.
    const std::optional<TrigramQuery> trigrams = query.duplicatesOnly ? std::nullopt : trigramQuery(query.text);
    const SearchShape shape = shapeOf(*db_, query, trigrams, false);
    const std::string sql = query.duplicatesOnly
                                ? "SELECT count(*) FROM (" + duplicatesSql(query, "p.sound") + ")"
                                : "SELECT count(*)" + programsSql(shape, false) + nameSql(query, shape) +
                                      conditionsSql(query, shape);
    Statement statement = db_->prepare(sql.c_str());
    statement.bind(1, likePattern(query.text));
    if (trigrams) statement.bind(kTrigramsValue, trigrams->match);
    bindConditions(query, statement);
    statement.step();
    return static_cast<std::size_t>(statement.integer(0));
}

std::vector<ProgramRow> Library::page(const ProgramQuery& query, std::size_t offset, std::size_t limit,
                                      std::optional<std::size_t> count) {
    if (count && offset >= *count) return {};
    // From the end, the same rows come in the opposite order.
    const bool backwards = count && offset > *count / 2;
    if (backwards) {
        const std::size_t end = std::min(*count, offset + limit);
        limit = end - offset;
        offset = *count - end;
    }
    const auto direction = [backwards](bool descending) { return descending != backwards ? " DESC" : ""; };
    // The place last, so that rows that tie keep one order from page to page.
    std::string order = orderOf(query.order);
    // Columns of the inner query go by their own names there.
    if (query.duplicatesOnly && (order.starts_with("p.") || order.starts_with("f."))) order = order.substr(2);
    const std::string path = query.duplicatesOnly ? "path" : "f.path";
    const std::string position = query.duplicatesOnly ? "position" : "p.position";
    const std::string orderSql = "ORDER BY " + order + direction(query.descending) + ", " + path + direction(false) +
                                 ", " + position + direction(false) + " LIMIT ?2 OFFSET ?3";

    // Every row asked for: finding them all through the index is never
    // slower than walking the programs.
    const bool everyRow = offset == 0 && limit >= static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    const std::optional<TrigramQuery> trigrams = query.duplicatesOnly ? std::nullopt
                                                : everyRow             ? trigramQuery(query.text)
                                                                       : fewCandidates(query.text);
    // A page's programs are found by their keys alone, then each one's row
    // read, so that a sort carries no data bytes and looks up no marks.
    const bool keysFirst = !query.duplicatesOnly && !everyRow;
    const SearchShape shape = shapeOf(*db_, query, trigrams, !keysFirst);
    std::string sql;
    if (query.duplicatesOnly) {
        sql = duplicatesSql(query, kColumns) + orderSql;
    } else {
        sql = std::string("SELECT ") + (keysFirst ? "p.file_id, p.position" : kColumns) +
              programsSql(shape, true) + nameSql(query, shape) + conditionsSql(query, shape) + orderSql;
    }
    Statement statement = db_->prepare(sql.c_str());
    statement.bind(1, likePattern(query.text))
        .bind(2, static_cast<std::int64_t>(limit))
        .bind(3, static_cast<std::int64_t>(offset));
    if (trigrams) statement.bind(kTrigramsValue, trigrams->match);
    bindConditions(query, statement);
    std::vector<ProgramRow> rows;
    if (keysFirst) {
        Statement rowAt = db_->prepare((kRowColumns + "WHERE p.file_id = ?1 AND p.position = ?2").c_str());
        while (statement.step()) {
            rowAt.bind(1, statement.integer(0)).bind(2, statement.integer(1));
            if (rowAt.step()) rows.push_back(rowOf(rowAt));
            rowAt.reset();
        }
    } else {
        while (statement.step()) {
            ProgramRow row = rowOf(statement);
            if (query.duplicatesOnly) row.group = static_cast<std::size_t>(statement.integer(kGroupColumn));
            rows.push_back(std::move(row));
        }
    }
    if (backwards) std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<ProgramRow> Library::find(const std::string& text) {
    ProgramQuery query;
    query.text = text;
    query.withHidden = true;
    return find(query);
}

std::vector<ProgramRow> Library::find(const ProgramQuery& query) {
    return page(query, 0, static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()));
}

std::vector<ProgramRow> Library::withSound(std::uint64_t sound) {
    Statement query = db_->prepare((std::string(kRowColumns) + "WHERE p.sound = ?1 ORDER BY f.path, p.position").c_str());
    query.bind(1, stored(sound));
    return rowsOf(query);
}

namespace {

// A program's place in the library's own order, as one number: its file's
// id, then its position. Two as near are listed in this order.
std::size_t orderOf(std::int64_t fileId, std::int64_t position) {
    return static_cast<std::size_t>(fileId) << 32 | static_cast<std::size_t>(position);
}

// The nearest among the programs of the files whose ids are in [first, last].
// Each sound is measured roughly first, and exactly only when it could be
// among the nearest: most are far.
void scanForNearest(Connection& db, std::int64_t first, std::int64_t last, const model::DistanceFrom& from,
                    std::optional<std::size_t> leftOut, model::NearestSounds& kept) {
    Statement scan = db.prepare("SELECT file_id, sounds FROM packed_sounds WHERE file_id BETWEEN ?1 AND ?2");
    scan.bind(1, first).bind(2, last);
    while (scan.step()) {
        const std::int64_t file = scan.integer(0);
        const std::span<const std::uint8_t> sounds = scan.blobView(1);
        for (std::size_t at = 0; at + kPackedSoundSize <= sounds.size(); at += kPackedSoundSize) {
            const std::uint8_t* sound = sounds.data() + at + 4;
            if (!kept.wouldKeep(from.roughlyTo(sound) - model::DistanceFrom::kRoughness)) continue;
            const std::size_t order = orderOf(file, static_cast<std::int64_t>(positionOfPacked(sounds.data() + at)));
            if (order == leftOut) continue;
            kept.consider(order, from.to(sound));
        }
    }
}

}  // namespace

std::vector<NearProgram> Library::nearest(const model::SoundBytes& sound, std::size_t count,
                                         std::optional<double> within, const std::optional<tools::ProgramPlace>& leftOut) {
    std::optional<std::size_t> leftOutOrder;
    if (leftOut) {
        Statement place = db_->prepare("SELECT id FROM files WHERE path = ?1");
        place.bind(1, absoluteOf(leftOut->file).string());
        if (place.step()) leftOutOrder = orderOf(place.integer(0), static_cast<std::int64_t>(leftOut->position));
    }
    std::int64_t lastFile = 0;
    {
        Statement files = db_->prepare("SELECT coalesce(max(id), 0) FROM files");
        if (files.step()) lastFile = files.integer(0);
    }
    const model::DistanceFrom from(sound);
    model::NearestSounds kept(count, within);
    // Half the files on another core, through a connection of its own.
    const std::int64_t middle = lastFile / 2;
    model::NearestSounds keptThere(count, within);
    std::exception_ptr failedThere;
    std::thread there([&] {
        try {
            Connection db(file_, Access::ReadOnly);
            scanForNearest(db, middle + 1, lastFile, from, leftOutOrder, keptThere);
        } catch (...) {
            failedThere = std::current_exception();
        }
    });
    try {
        scanForNearest(*db_, 0, middle, from, leftOutOrder, kept);
    } catch (...) {
        there.join();
        throw;
    }
    there.join();
    if (failedThere) std::rethrow_exception(failedThere);
    kept.merge(keptThere);

    std::vector<NearProgram> found;
    Statement rowAt = db_->prepare((std::string(kRowColumns) + "WHERE p.file_id = ?1 AND p.position = ?2").c_str());
    for (const model::NearSound& near : kept.nearest()) {
        rowAt.reset();
        rowAt.bind(1, static_cast<std::int64_t>(near.order >> 32))
            .bind(2, static_cast<std::int64_t>(near.order & 0xFFFFFFFF));
        if (rowAt.step()) found.push_back({rowOf(rowAt), near.distance});
    }
    return found;
}

void Library::forEachDuplicateGroup(const std::function<void(const std::vector<ProgramRow>&)>& each) {
    // In the order they are shown, by the name and file of each group's first
    // place, made by SQLite: a group at a time is in memory, however many.
    Statement query = db_->prepare(
        (std::string(kRowColumns) +
         "WHERE p.sound IN (SELECT sound FROM programs GROUP BY sound HAVING count(*) > 1) "
         "WINDOW g AS (PARTITION BY p.sound ORDER BY f.path, p.position "
         "ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) "
         "ORDER BY first_value(p.name) OVER g, first_value(f.path) OVER g, p.sound, f.path, p.position")
            .c_str());
    std::vector<ProgramRow> group;
    while (query.step()) {
        ProgramRow row = rowOf(query);
        if (!group.empty() && group.front().sound != row.sound) {
            each(group);
            group.clear();
        }
        group.push_back(std::move(row));
    }
    if (!group.empty()) each(group);
}

std::vector<std::pair<std::string, std::vector<ProgramRow>>> Library::sharedNames() {
    Statement query = db_->prepare(
        (std::string(kRowColumns) +
         "WHERE rtrim(p.name) IN (SELECT rtrim(name) FROM programs GROUP BY rtrim(name) "
         "HAVING count(DISTINCT sound) > 1) ORDER BY rtrim(p.name), f.path, p.position")
            .c_str());
    std::vector<std::pair<std::string, std::vector<ProgramRow>>> names;
    for (ProgramRow& row : rowsOf(query)) {
        const std::string name = unpadded(row.name);
        if (names.empty() || names.back().first != name) names.emplace_back(name, std::vector<ProgramRow>{});
        names.back().second.push_back(std::move(row));
    }
    return names;
}

LibraryStats Library::stats() {
    Statement query = db_->prepare(
        "SELECT (SELECT count(*) FROM files), (SELECT count(*) FROM programs), "
        "(SELECT count(DISTINCT sound) FROM programs), "
        "(SELECT page_count FROM pragma_page_count()) * (SELECT page_size FROM pragma_page_size())");
    query.step();
    LibraryStats stats;
    stats.files = static_cast<std::size_t>(query.integer(0));
    stats.programs = static_cast<std::size_t>(query.integer(1));
    stats.sounds = static_cast<std::size_t>(query.integer(2));
    stats.bytes = static_cast<std::uintmax_t>(query.integer(3));
    stats.filesGone = goneFiles().size();
    Statement categories = db_->prepare("SELECT category, count(*) FROM programs GROUP BY category ORDER BY category");
    while (categories.step()) {
        std::optional<int> category;
        if (!categories.isNull(0)) category = static_cast<int>(categories.integer(0));
        stats.categories.emplace_back(category, static_cast<std::size_t>(categories.integer(1)));
    }
    return stats;
}

}  // namespace orbelune::library
