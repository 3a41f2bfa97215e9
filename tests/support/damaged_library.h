// SPDX-License-Identifier: MIT
// A library damaged on purpose, as a disk, a crash or another program could:
// a page's bytes overwritten, or rows changed behind the library's back.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "library/sqlite.h"

namespace orbelune::testing {

// Runs SQL on the library's file as another program would, past the
// library's rules.
inline void changeBehindItsBack(const std::filesystem::path& library, const std::string& sql) {
    library::Connection db(library);
    db.execute(sql.c_str());
}

// The number SQLite's own query gives, such as a file's id.
inline std::int64_t numberOf(const std::filesystem::path& library, const std::string& sql) {
    library::Connection db(library, library::Access::ReadOnly);
    library::Statement query = db.prepare(sql.c_str());
    query.step();
    return query.integer(0);
}

// Every byte of the page where the table (or index) starts overwritten;
// page 1, the database's header, for "sqlite_master".
inline void overwritePageOf(const std::filesystem::path& library, const std::string& table) {
    const std::int64_t page = table == "sqlite_master"
                                  ? 1
                                  : numberOf(library, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
    const std::int64_t pageSize = numberOf(library, "PRAGMA page_size");
    std::fstream file(library, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((page - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xAB');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

}  // namespace orbelune::testing
