// SPDX-License-Identifier: MIT
#include "library/search.h"

#include <algorithm>
#include <limits>

#include "library/name_search.h"
#include "library/schema.h"
#include "library/scoped_sql.h"
#include "library/sqlite.h"

namespace orbelune::library {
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

// withColumns: the rows' columns are asked for, which only the programs
// hold, not their keys alone.
SearchShape shapeOf(Connection& db, const ProgramQuery& query, const std::optional<TrigramQuery>& trigrams,
                    bool withColumns) {
    SearchShape shape;
    const bool throughNames = trigrams.has_value();
    shape.throughNames = throughNames;
    shape.mayHoldHidden = !query.withHidden && holdsHiddenSounds(db);
    using Order = ProgramQuery::Order;
    const bool orderOfNamesAndPlaces =
        query.order == Order::Place || query.order == Order::Name || query.order == Order::Position;
    const bool asksMoreThanNames = query.category || !query.conditions.empty() || query.favouritesOnly ||
                                   !query.tags.empty() || shape.mayHoldHidden || !orderOfNamesAndPlaces;
    shape.readsPrograms = !throughNames || withColumns || asksMoreThanNames;
    // Comparing a name read with its program costs little; one read for it
    // alone is most of a search's time.
    shape.indexDecides = throughNames && trigrams->exact && !shape.readsPrograms;
    return shape;
}

// The programs a search meets, as p, and their files as f when asked for.
// inPlaces: in the order of their files' paths, which the files are then
// walked in, each file's programs in their order: the rows come as they are
// met, never sorted first, whatever index the filters could take.
std::string programsSql(const SearchShape& shape, bool withFiles, bool inPlaces = false) {
    std::string sql;
    if (!shape.throughNames && withFiles && inPlaces) {
        return " FROM files f CROSS JOIN programs p ON p.file_id = f.id WHERE ";
    }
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
    return sql.append(scopeSql(query)).append(") ");
}

// The index narrows a search to its candidates; with more than this many,
// walking the programs in order meets a page of them sooner than sorting
// them all would.
constexpr std::int64_t kFewCandidates = 20000;

// The trigram query of the names that hold the text, when the names' index
// narrows the search to few programs.
std::optional<TrigramQuery> fewCandidates(Connection& db, const std::string& text) {
    std::optional<TrigramQuery> trigrams = trigramQuery(text);
    if (!trigrams) return std::nullopt;
    Statement candidates =
        db.prepare("SELECT count(*) FROM (SELECT 1 FROM program_names WHERE program_names MATCH ?1 LIMIT ?2)");
    candidates.bind(1, trigrams->pieces).bind(2, kFewCandidates + 1);
    candidates.step();
    if (candidates.integer(0) > kFewCandidates) return std::nullopt;
    return trigrams;
}

constexpr auto kEveryRow = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

// The rows of a page, each given as read. From the end (backwards), the
// same rows come in the opposite order.
void readPage(Connection& db, const ProgramQuery& query, std::size_t offset, std::size_t limit, bool backwards,
              const std::function<void(ProgramRow)>& each) {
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
    const bool everyRow = offset == 0 && limit >= kEveryRow;
    const std::optional<TrigramQuery> trigrams = query.duplicatesOnly || !holdsNamesIndex(db) ? std::nullopt
                                                : everyRow ? trigramQuery(query.text)
                                                           : fewCandidates(db, query.text);
    // A page's programs are found by their keys alone, then each one's row
    // read, so that a sort carries no data bytes and looks up no marks.
    const bool keysFirst = !query.duplicatesOnly && !everyRow;
    const SearchShape shape = shapeOf(db, query, trigrams, !keysFirst);
    std::string sql;
    if (query.duplicatesOnly) {
        sql = duplicatesSql(query, kRowColumns) + orderSql;
    } else {
        sql = std::string("SELECT ") + (keysFirst ? "p.file_id, p.position" : kRowColumns) +
              programsSql(shape, true, query.order == ProgramQuery::Order::Place) + scopeSql(query, shape) + orderSql;
    }
    Statement statement = db.prepare(sql.c_str());
    bindScope(statement, query, trigrams);
    statement.bind(kOwnValue, static_cast<std::int64_t>(limit)).bind(kSecondOwnValue, static_cast<std::int64_t>(offset));
    if (keysFirst) {
        Statement rowAt = rowAtPlace(db);
        while (statement.step()) {
            rowAt.bind(1, statement.integer(0)).bind(2, statement.integer(1));
            if (rowAt.step()) each(rowOf(rowAt));
            rowAt.reset();
        }
        return;
    }
    while (statement.step()) {
        ProgramRow row = rowOf(statement);
        if (query.duplicatesOnly) row.group = static_cast<std::size_t>(statement.integer(kGroupColumn));
        each(std::move(row));
    }
}

}  // namespace

std::size_t count(Library& library, const ProgramQuery& query) {
    Connection& db = library.connection();
    // Counting reads only what it counts: through the index whenever it
    // narrows at all.
    const std::optional<TrigramQuery> trigrams =
        query.duplicatesOnly || !holdsNamesIndex(db) ? std::nullopt : trigramQuery(query.text);
    const SearchShape shape = shapeOf(db, query, trigrams, false);
    const std::string sql = query.duplicatesOnly
                                ? "SELECT count(*) FROM (" + duplicatesSql(query, "p.sound") + ")"
                                : "SELECT count(*)" + programsSql(shape, false) + scopeSql(query, shape);
    Statement statement = db.prepare(sql.c_str());
    bindScope(statement, query, trigrams);
    statement.step();
    return static_cast<std::size_t>(statement.integer(0));
}

std::vector<ProgramRow> page(Library& library, const ProgramQuery& query, std::size_t offset, std::size_t limit,
                             std::optional<std::size_t> count) {
    if (count && offset >= *count) return {};
    const bool backwards = count && offset > *count / 2;
    if (backwards) {
        const std::size_t end = std::min(*count, offset + limit);
        limit = end - offset;
        offset = *count - end;
    }
    std::vector<ProgramRow> rows;
    readPage(library.connection(), query, offset, limit, backwards,
             [&rows](ProgramRow row) { rows.push_back(std::move(row)); });
    if (backwards) std::reverse(rows.begin(), rows.end());
    return rows;
}

void forEachFound(Library& library, const ProgramQuery& query, const std::function<void(const ProgramRow&)>& each) {
    readPage(library.connection(), query, 0, kEveryRow, false, [&each](ProgramRow row) { each(row); });
}

std::vector<ProgramRow> find(Library& library, const ProgramQuery& query) { return page(library, query, 0, kEveryRow); }

std::vector<ProgramRow> withSound(Library& library, std::uint64_t sound, const SearchScope& scope) {
    Statement query = library.connection().prepare(
        (rowsInScope(scope) + "AND p.sound = ?2 ORDER BY f.path, p.position").c_str());
    bindScope(query, scope);
    query.bind(kOwnValue, static_cast<std::int64_t>(sound));
    std::vector<ProgramRow> rows;
    while (query.step()) rows.push_back(rowOf(query));
    return rows;
}

}  // namespace orbelune::library
