// SPDX-License-Identifier: MIT
#include "library/adding.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "library/packed_sounds.h"
#include "library/sqlite.h"
#include "model/name_text.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/messages.h"
#include "tools/sysex_files.h"

namespace orbelune::library {
namespace {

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

// The folder SQLite keeps a temporary database in, looked for as it looks:
// the first of these that is a folder this user may write and enter.
std::filesystem::path temporaryFolder() {
    std::vector<std::string> candidates;
    for (const char* variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        if (const char* folder = std::getenv(variable)) candidates.emplace_back(folder);
    }
    for (const char* folder : {"/var/tmp", "/usr/tmp", "/tmp", "."}) candidates.emplace_back(folder);
    for (const std::string& folder : candidates) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0) {
            return folder;
        }
    }
    return ".";
}

// A write of the staging that found no room filled the temporary folder,
// not the library's disk: said as that folder's.
template <typename Work>
void staged(Work&& work) {
    try {
        work();
    } catch (const LibraryError& error) {
        const auto* full = std::get_if<reason::NoRoom>(&error.failure());
        if (!full) throw;
        throw LibraryError(reason::NoRoomToStage{.folder = temporaryFolder(), .systemError = full->systemError});
    }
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
        staged([&] { write(file); });
    }
    // Ends the batch being written, before the library's own transaction.
    void finishReading() {
        staged([&] { commitBatch(); });
    }
    bool keptAny() const { return kept_; }

private:
    void write(const IndexedFile& file) {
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
        kept_ = true;
        if (++inBatch_ == kBatch) commitBatch();
    }
    void commitBatch() {
        if (!open_) return;
        db_.execute("COMMIT");
        open_ = false;
        inBatch_ = 0;
    }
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
    bool kept_ = false;
    std::size_t inBatch_ = 0;
};

// The file and its programs; true when the library held it.
bool dropFile(Connection& db, const std::string& path) {
    Statement held = db.prepare("SELECT id FROM files WHERE path = ?1");
    held.bind(1, path);
    // Most files an add writes are new, and a delete from the names' index,
    // even of nothing, costs about what writing a file's names does.
    if (!held.step()) return false;
    const std::int64_t id = held.integer(0);
    Statement names = db.prepare("DELETE FROM program_names WHERE rowid BETWEEN ?1 AND ?2");
    names.bind(1, id << 32).bind(2, id << 32 | 0xFFFFFFFF);
    names.step();
    Statement programs = db.prepare("DELETE FROM programs WHERE file_id = ?1");
    programs.bind(1, id);
    programs.step();
    Statement sounds = db.prepare("DELETE FROM packed_sounds WHERE file_id = ?1");
    sounds.bind(1, id);
    sounds.step();
    Statement file = db.prepare("DELETE FROM files WHERE id = ?1");
    file.bind(1, id);
    file.step();
    return true;
}

// The files the library holds at or under each path. A set: a file under
// two of the paths is dropped, and counted, once.
std::set<std::string> filesUnder(Connection& db, const std::vector<std::filesystem::path>& paths) {
    Statement under = db.prepare("SELECT path FROM files WHERE path = ?1 OR (path > ?2 AND path < ?3)");
    std::set<std::string> found;
    for (const std::filesystem::path& named : paths) {
        // An empty path names nothing; as a range it would meet every file.
        if (named.empty()) continue;
        const std::filesystem::path path = keptPath(named);
        const std::string prefix = (path / "").string();
        under.bind(1, path.string()).bind(2, prefix).bind(3, prefix.substr(0, prefix.size() - 1) + "0");
        while (under.step()) found.insert(under.text(0));
        under.reset();
    }
    return found;
}

}  // namespace

AddReport add(Library& library, const std::vector<std::filesystem::path>& named, const AddProgress& progress,
              const std::atomic<bool>* cancel, const AddStages& stages) {
    Connection& db = library.connection();
    std::vector<std::filesystem::path> roots;
    for (const auto& path : named) roots.push_back(keptPath(path));
    tools::GatheredFiles gathered = tools::gatherSysExFiles(roots);
    AddReport report;
    report.filesSeen = gathered.files.size();
    for (auto& [path, why] : gathered.unreadable) report.refused.emplace_back(path, why);

    // Read and described before the write transaction, so that another
    // process adding meanwhile waits only for the writes.
    // What is read is kept in a private temporary database beside, not in
    // memory, so that an add of a million programs takes no more memory than
    // one of a thousand; it is copied into the library in the transaction.
    Staging staging(db);
    std::set<std::string> toDrop;
    std::set<std::string> seen;
    Statement known = db.prepare("SELECT size, mtime FROM files WHERE path = ?1");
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
    Statement under = db.prepare("SELECT path FROM files WHERE path = ?1 OR (path > ?2 AND path < ?3)");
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
    // Every file as the library holds it, and none gone: nothing to write.
    if (!staging.keptAny() && toDrop.empty()) return report;
    if (stages.writing) stages.writing();
    WriteTransaction transaction = library.writing();
    // Left without a commit, the transaction is rolled back: the library
    // stays as it was.
    const auto cancelledNow = [&] {
        report.cancelled = cancel && cancel->load();
        return report.cancelled;
    };
    for (const std::string& path : toDrop) {
        if (dropFile(db, path)) ++report.filesDropped;
    }
    Statement insertFile = db.prepare("INSERT INTO files(path, size, mtime, kind) VALUES(?1, ?2, ?3, ?4) RETURNING id");
    Statement copyPrograms = db.prepare(
        "INSERT INTO programs(file_id, position, bank, number, name, sound, full, category, data) "
        "SELECT ?1, rowid - ?2, bank, number, name, sound, full, category, data FROM staging.programs "
        "WHERE rowid >= ?2 AND rowid < ?2 + ?3 ORDER BY rowid");
    Statement copyNames = db.prepare(
        "INSERT INTO program_names(rowid, name) SELECT ?1 << 32 | (rowid - ?2), name FROM staging.programs "
        "WHERE rowid >= ?2 AND rowid < ?2 + ?3");
    Statement copySounds = db.prepare("INSERT INTO packed_sounds(file_id, sounds) VALUES(?1, ?2)");
    Statement staged =
        db.prepare("SELECT first, path, size, mtime, kind, programs, sounds FROM staging.files ORDER BY rowid");
    while (staged.step()) {
        if (cancelledNow()) return report;
        const std::string path = staged.text(1);
        dropFile(db, path);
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

std::size_t remove(Library& library, const std::vector<std::filesystem::path>& paths) {
    Connection& db = library.connection();
    // Looked for first, so that a remove of nothing writes nothing; again
    // in the transaction, where no other writer can change them.
    if (filesUnder(db, paths).empty()) return 0;
    WriteTransaction transaction = library.writing();
    const std::set<std::string> dropped = filesUnder(db, paths);
    for (const std::string& path : dropped) dropFile(db, path);
    transaction.commit();
    return dropped.size();
}

std::size_t prune(Library& library) {
    if (goneFiles(library).empty()) return 0;
    WriteTransaction transaction = library.writing();
    const std::vector<std::string> gone = goneFiles(library);
    for (const std::string& path : gone) dropFile(library.connection(), path);
    transaction.commit();
    return gone.size();
}

std::vector<std::string> goneFiles(Library& library) {
    Statement query = library.connection().prepare("SELECT path FROM files ORDER BY path");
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

}  // namespace orbelune::library
