// SPDX-License-Identifier: MIT
#include "library/stats.h"

#include "library/adding.h"
#include "library/schema.h"
#include "library/sqlite.h"

namespace orbelune::library {

LibraryStats stats(Library& library) {
    Connection& db = library.connection();
    // One statement, so the four figures come from one moment. Programs that share a sound count
    // once among sounds: three programs, two of them alike, are 3 programs and 2 sounds. The size
    // is pages times page size, so 100 pages of 4096 bytes give 409600.
    Statement query = db.prepare(
        "SELECT (SELECT count(*) FROM files), (SELECT count(*) FROM programs), "
        "(SELECT count(DISTINCT sound) FROM programs), "
        "(SELECT page_count FROM pragma_page_count()) * (SELECT page_size FROM pragma_page_size())");
    // Scalar subqueries without a FROM give exactly one row, even for an empty library.
    query.step();
    LibraryStats stats;
    stats.files = static_cast<std::size_t>(query.integer(0));
    stats.programs = static_cast<std::size_t>(query.integer(1));
    stats.sounds = static_cast<std::size_t>(query.integer(2));
    stats.bytes = static_cast<std::uintmax_t>(query.integer(3));
    stats.filesGone = goneFiles(library).size();
    // A library older than its programs' categories, read as it is, knows none.
    if (schemaVersion(db) < kVersionOfSoundColumns) return stats;
    Statement categories = db.prepare("SELECT category, count(*) FROM programs GROUP BY category ORDER BY category");
    while (categories.step()) {
        std::optional<int> category;
        // NULL forms a group of its own, sorted first, and stays an empty optional so that it is
        // not mistaken for category 0.
        if (!categories.isNull(0)) category = static_cast<int>(categories.integer(0));
        stats.categories.emplace_back(category, static_cast<std::size_t>(categories.integer(1)));
    }
    return stats;
}

}  // namespace orbelune::library
