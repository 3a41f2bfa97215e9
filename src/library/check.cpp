// SPDX-License-Identifier: MIT
#include "library/check.h"

#include <algorithm>
#include <sqlite3.h>

#include "library/packed_rows.h"
#include "library/schema.h"

namespace orbelune::library {
namespace {

// SQLite's checks stop after this many lines; more says nothing a user can
// act on that the first do not.
constexpr int kMostLinesOfDamage = 20;

std::string sqliteWordsOf(const LibraryError& error) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&error.failure());
    return refused ? refused->sqliteWords : error.what();
}

void checkPages(Connection& db, CheckDepth depth, std::vector<CheckFinding>& findings) {
    const std::string sql = std::string(depth == CheckDepth::Full ? "PRAGMA integrity_check(" : "PRAGMA quick_check(") +
                            std::to_string(kMostLinesOfDamage) + ")";
    Statement check = db.prepare(sql.c_str());
    while (check.step()) {
        // A row may hold several lines, the first saying which database:
        // there is only the one.
        const std::string said = check.text(0);
        if (said == "ok") continue;
        for (std::size_t start = 0; start < said.size();) {
            const std::size_t end = std::min(said.find('\n', start), said.size());
            const std::string line = said.substr(start, end - start);
            if (!line.empty() && !line.starts_with("*** in database ")) findings.push_back(finding::DamagedPages{line});
            start = end + 1;
        }
    }
}

void checkFilesOfPrograms(Connection& db, std::vector<CheckFinding>& findings) {
    Statement orphans = db.prepare(
        "SELECT file_id, count(*) FROM programs WHERE file_id NOT IN (SELECT id FROM files) GROUP BY file_id "
        "ORDER BY file_id");
    while (orphans.step()) {
        findings.push_back(finding::ProgramsWithoutFile{orphans.integer(0), static_cast<std::size_t>(orphans.integer(1))});
    }
}

// The index keys each name by its program's place (schema.cpp, version 5).
void checkNames(Connection& db, std::vector<CheckFinding>& findings) {
    Statement unnamed = db.prepare(
        "SELECT count(*) FROM programs p WHERE NOT EXISTS (SELECT 1 FROM program_names n "
        "WHERE n.rowid = (p.file_id << 32 | p.position) AND n.name = p.name)");
    unnamed.step();
    Statement stray = db.prepare(
        "SELECT count(*) FROM program_names n WHERE NOT EXISTS (SELECT 1 FROM programs p "
        "WHERE p.file_id = n.rowid >> 32 AND p.position = (n.rowid & 4294967295))");
    stray.step();
    const finding::NamesOutOfStep found{static_cast<std::size_t>(unnamed.integer(0)),
                                        static_cast<std::size_t>(stray.integer(0))};
    if (found.programs || found.strayNames) findings.push_back(found);
}

// Each file's sounds packed again from its programs, as an add packs them,
// against the row kept.
void checkPackedSounds(Connection& db, std::vector<CheckFinding>& findings) {
    Statement files = db.prepare("SELECT id, path FROM files ORDER BY id");
    PackedRows rows(db);
    Statement kept = db.prepare("SELECT sounds FROM packed_sounds WHERE file_id = ?1");
    while (files.step()) {
        const std::vector<std::uint8_t>& packed = rows.ofFile(files.integer(0));
        kept.bind(1, files.integer(0));
        // A file with no sound to measure has no row.
        const bool agrees = kept.step() ? std::ranges::equal(kept.blobView(0), packed) : packed.empty();
        kept.reset();
        if (!agrees) findings.push_back(finding::PackedSoundsOutOfStep{files.integer(0), files.text(1)});
    }
    Statement stray = db.prepare("SELECT file_id FROM packed_sounds WHERE file_id NOT IN (SELECT id FROM files)");
    while (stray.step()) findings.push_back(finding::PackedSoundsOutOfStep{stray.integer(0), {}});
}

void checkSetSounds(Connection& db, std::vector<CheckFinding>& findings) {
    Statement odd = db.prepare(
        "SELECT s.name, p.position FROM set_sounds p JOIN sets s ON s.id = p.set_id "
        "WHERE typeof(p.sound) <> 'integer' ORDER BY s.name, p.position");
    while (odd.step()) {
        findings.push_back(finding::SetSoundNotAFingerprint{odd.text(0), static_cast<std::size_t>(odd.integer(1))});
    }
}

// A library of an older version lacks the tables of the versions after it:
// only what it holds is checked.
CheckReport checkConnection(Connection& db, int version, CheckDepth depth) {
    CheckReport report{.depth = depth, .findings = {}};
    // Each part is read to its end where SQLite can: a damaged page cuts
    // short the part that meets it, not the others.
    const struct {
        const char* what;
        int since;
        void (*check)(Connection&, std::vector<CheckFinding>&);
    } parts[] = {
        {"the files of the programs", 1, checkFilesOfPrograms},
        {"the names' index", 5, checkNames},
        {"the packed sounds", 3, checkPackedSounds},
        {"the sets", 4, checkSetSounds},
    };
    try {
        checkPages(db, depth, report.findings);
    } catch (const LibraryError& error) {
        if (!meansDamage(error.failure())) throw;
        report.findings.push_back(finding::CutShort{"the pages", sqliteWordsOf(error)});
    }
    for (const auto& part : parts) {
        if (version < part.since) continue;
        try {
            ReadTransaction reading(db);
            part.check(db, report.findings);
        } catch (const LibraryError& error) {
            if (!meansDamage(error.failure())) throw;
            report.findings.push_back(finding::CutShort{part.what, sqliteWordsOf(error)});
        }
    }
    return report;
}

// The version of a library there, where SQLite can read it.
std::optional<int> versionOf(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    try {
        Connection probe(file, Access::ReadOnly);
        return schemaVersion(probe);
    } catch (const LibraryError&) {
        return std::nullopt;
    }
}

}  // namespace

bool meansDamage(const LibraryFailure& failure) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&failure);
    return refused && ((refused->code & 0xFF) == SQLITE_CORRUPT || (refused->code & 0xFF) == SQLITE_NOTADB);
}

CheckReport checkLibrary(Library& library, CheckDepth depth) {
    return checkConnection(library.connection(), kSchemaVersion, depth);
}

model::Result<CheckReport, LibraryFailure> checkLibraryFile(const std::filesystem::path& file, CheckDepth depth) {
    try {
        // An older library is checked as it is: opened as a library, it would
        // be brought up to date, which is to write it.
        if (const std::optional<int> version = versionOf(file); version && *version > 0 && *version < kSchemaVersion) {
            Connection db(file, Access::ReadOnly);
            if (!isALibraryOrNothing(db)) return LibraryFailure(reason::NotALibrary{});
            return checkConnection(db, *version, depth);
        }
        Library library(file, Access::ReadOnly);
        return checkLibrary(library, depth);
    } catch (const LibraryError& error) {
        if (!meansDamage(error.failure())) return error.failure();
        return CheckReport{.depth = depth, .findings = {finding::Unreadable{sqliteWordsOf(error)}}};
    }
}

}  // namespace orbelune::library
