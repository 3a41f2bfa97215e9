// SPDX-License-Identifier: MIT
#include "library/schema.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "library/packed_rows.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"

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
static_assert(std::size(kMigrations) == kSchemaVersion);

std::int64_t stored(std::uint64_t value) { return static_cast<std::int64_t>(value); }

// Reads every file again to fill in what version 2 added, where the file
// still holds what was indexed.
void fillSoundColumns(Connection& db) {
    Statement files = db.prepare("SELECT id, path FROM files");
    Statement programs = db.prepare("SELECT position, full FROM programs WHERE file_id = ?1");
    Statement update = db.prepare("UPDATE programs SET category = ?3, data = ?4 WHERE file_id = ?1 AND position = ?2");
    Statement readAgain = db.prepare("UPDATE files SET size = -1 WHERE id = ?1");
    while (files.step()) {
        const std::int64_t id = files.integer(0);
        const sysex::CheckedDump checked = sysex::checkDumpAsItIs(files.text(1));
        // A file gone or refused keeps its rows as they were: the next add
        // of it drops or indexes it again. One that could not be read (a
        // disk that failed, no descriptor left) may be there unchanged, which
        // an add would pass over: no file is of the size it is given.
        if (checked.refusal) {
            readAgain.bind(1, id);
            readAgain.step();
            readAgain.reset();
            continue;
        }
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

// Packs each file's sounds from its programs' data, for version 3.
void fillPackedSounds(Connection& db) {
    Statement files = db.prepare("SELECT id FROM files");
    PackedRows rows(db);
    Statement insert = db.prepare("INSERT INTO packed_sounds(file_id, sounds) VALUES(?1, ?2)");
    while (files.step()) {
        const std::vector<std::uint8_t>& packed = rows.ofFile(files.integer(0));
        // A file with no sound to measure needs no row.
        if (packed.empty()) continue;
        insert.bind(1, files.integer(0)).bindBlob(2, packed);
        insert.step();
        insert.reset();
    }
}

// A migration's tables and indexes made in the connection's temporary
// schema instead: the same tables, never written to the library.
std::string inTemporarySchema(std::string sql) {
    const auto replaceAll = [&sql](std::string_view from, std::string_view to) {
        for (std::size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at + to.size())) {
            sql.replace(at, from.size(), to);
        }
    };
    replaceAll("CREATE TABLE ", "CREATE TEMP TABLE ");
    replaceAll("CREATE INDEX ", "CREATE INDEX temp.");
    return sql;
}

}  // namespace

int schemaVersion(Connection& db) {
    Statement query = db.prepare("PRAGMA user_version");
    query.step();
    return static_cast<int>(query.integer(0));
}

bool holdsNothing(Connection& db) {
    Statement query = db.prepare("SELECT count(*) FROM sqlite_master");
    query.step();
    return query.integer(0) == 0;
}

// An empty database is a library about to be made; one with tables is ours
// only with a version and the tables of a library.
bool isALibraryOrNothing(Connection& db) {
    db.execute("SELECT 1 FROM sqlite_master LIMIT 1");
    Statement query = db.prepare(
        "SELECT (SELECT count(*) FROM sqlite_master), "
        "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('files', 'programs'))");
    query.step();
    const std::int64_t objects = query.integer(0);
    const std::int64_t ourTables = query.integer(1);
    return objects == 0 || (schemaVersion(db) >= 1 && ourTables == 2);
}

void migrate(Connection& db, const std::filesystem::path& file) {
    const int version = schemaVersion(db);
    if (version > kSchemaVersion) throw LibraryError(reason::NewerVersion{.file = file, .version = version});
    for (int next = version; next < kSchemaVersion; ++next) {
        db.execute(kMigrations[next]);
        if (next + 1 == 2) fillSoundColumns(db);
        if (next + 1 == 3) fillPackedSounds(db);
    }
    db.execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

void readAsItIs(Connection& db, int version) {
    if (version < kVersionOfSoundColumns) {
        db.execute(
            "CREATE TEMP VIEW programs AS SELECT file_id, position, bank, number, name, sound, full,"
            " NULL AS category, NULL AS data FROM main.programs");
    }
    // A library made before marks holds none: none is the truth.
    if (version < kVersionOfMarks) db.execute(inTemporarySchema(kMigrations[kVersionOfMarks - 1]).c_str());
}

void requireHeld(Connection& db, reason::OlderLacks what) {
    const int version = schemaVersion(db);
    const int needed = what == reason::OlderLacks::SoundColumns ? kVersionOfSoundColumns : kVersionOfPackedSounds;
    if (version >= needed) return;
    Statement size = db.prepare(
        "SELECT (SELECT page_count FROM pragma_page_count()) * (SELECT page_size FROM pragma_page_size())");
    size.step();
    throw LibraryError(reason::OtherVersion{
        .version = version, .lacks = what, .megabytes = upgradeMegabytes(static_cast<std::uintmax_t>(size.integer(0)))});
}

bool holdsNamesIndex(Connection& db) { return schemaVersion(db) >= kVersionOfNamesIndex; }

std::uintmax_t upgradeMegabytes(std::uintmax_t libraryBytes) {
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    return (2 * libraryBytes + kMegabyte - 1) / kMegabyte + 1;
}

}  // namespace orbelune::library
