// SPDX-License-Identifier: MIT
#include "library/scoped_sql.h"

#include "library/schema.h"
#include "library/sound_marks.h"
#include "model/dump_layout.h"

namespace orbelune::library {
namespace {

// Each operator carries its own spaces, as scopeSql writes it straight between ")" and "?". Equal
// leaves the switch for the last return, which also ends the function for a value outside the
// enumeration.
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

// Turns every "%", "_" and "\" of the user's text into itself for LIKE.
std::string likePattern(const std::string& text) {
    // The "\" matches the ESCAPE that scopeSql writes. "50%_a" becomes "%50\%\_a%", found anywhere
    // in a name; an empty text becomes "%%".
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// Used with NOT IN as well as IN: sound is the primary key of marks and so never NULL, and one
// NULL here would make NOT IN true for no row.
constexpr const char* kHiddenSounds = "SELECT sound FROM marks WHERE hidden";

}  // namespace

// Values are numbered in the order bindScope binds them: category, two for each condition, then
// tags. With a category, one condition and two tags, they are kFirstScopeValue, +1 and +2, then +3
// and +4. Change the order in both or neither. "?1 IS NOT NULL" keeps ?1 in the statement, since
// bindScope binds it whatever the text.
std::string scopeSql(const SearchScope& scope, const SearchShape& shape) {
    // The name's own comparison decides whatever the index gave; no text
    // holds every name.
    std::string sql = scope.text.empty() || shape.indexDecides ? "?1 IS NOT NULL " : "p.name LIKE ?1 ESCAPE '\\' ";
    // Only the operators, from a fixed list, are written into the SQL.
    int value = kFirstScopeValue;
    if (scope.category) {
        sql.append("AND p.category = ?").append(std::to_string(value++)).append(" ");
    }
    for (const ParameterCondition& condition : scope.conditions) {
        sql.append("AND byte_at(p.data, ?").append(std::to_string(value++)).append(")");
        sql.append(operatorOf(condition.comparison)).append("?").append(std::to_string(value++)).append(" ");
    }
    if (scope.favouritesOnly) sql.append("AND p.sound IN (SELECT sound FROM marks WHERE favourite) ");
    // One subquery for each tag, so that a sound must have them all; a single IN over the tags
    // would accept any one.
    for (std::size_t t = 0; t < scope.tags.size(); ++t) {
        sql.append("AND p.sound IN (SELECT sound FROM tags WHERE folded = ?").append(std::to_string(value++)).append(") ");
    }
    if (!scope.withHidden && shape.mayHoldHidden) sql.append("AND p.sound NOT IN (").append(kHiddenSounds).append(") ");
    return sql;
}

// The statement must hold the SQL scopeSql made for this same scope, and trigrams be given only
// where it has a place for kTrigramsValue.
void bindScope(Statement& statement, const SearchScope& scope, const std::optional<TrigramQuery>& trigrams) {
    // A library older than its programs' data bytes, read as it is, would
    // find nothing: said as what it lacks instead.
    if (scope.category || !scope.conditions.empty()) requireHeld(statement.connection(), reason::OlderLacks::SoundColumns);
    statement.bind(1, likePattern(scope.text));
    if (trigrams) statement.bind(kTrigramsValue, trigrams->match);
    int value = kFirstScopeValue;
    if (scope.category) statement.bind(value++, std::int64_t{*scope.category});
    for (const ParameterCondition& condition : scope.conditions) {
        statement.bind(value++, static_cast<std::int64_t>(condition.parameter));
        statement.bind(value++, std::int64_t{condition.value});
    }
    for (const std::string& tag : scope.tags) statement.bind(value++, foldedTag(tag));
}

// withHidden is not counted, as it narrows nothing: PlacesInScope deals with hidden sounds apart.
bool narrows(const SearchScope& scope) {
    return !scope.text.empty() || scope.category || !scope.conditions.empty() || scope.favouritesOnly ||
           !scope.tags.empty();
}

bool holdsHiddenSounds(Connection& db) {
    Statement hidden = db.prepare("SELECT EXISTS(SELECT 1 FROM marks WHERE hidden)");
    return hidden.step() && hidden.integer(0) != 0;
}

// The values are still to be bound, with bindScope and the same scope.
std::string rowsInScope(const SearchScope& scope) {
    return std::string("SELECT ") + kRowColumns + " FROM programs p JOIN files f ON f.id = p.file_id WHERE " +
           scopeSql(scope);
}

// Columns are read by their place in kRowColumns, so the two change together. A NULL bank, number
// or category leaves its field as ProgramRow starts it.
ProgramRow rowOf(const Statement& query) {
    ProgramRow row;
    row.file = query.text(0);
    row.position = static_cast<std::size_t>(query.integer(1));
    row.kind = query.text(2);
    if (!query.isNull(3)) row.bankLetter = model::bankLetter(static_cast<std::uint8_t>(query.integer(3)));
    if (!query.isNull(4)) row.number = static_cast<int>(query.integer(4));
    row.name = query.text(5);
    // SQLite's integers are signed: a fingerprint with its top bit set is stored negative, and the
    // cast brings back the same 64 bits (-1 is all ones).
    row.sound = static_cast<std::uint64_t>(query.integer(6));
    row.full = static_cast<std::uint64_t>(query.integer(7));
    if (!query.isNull(8)) row.category = static_cast<int>(query.integer(8));
    row.data = query.blob(9);
    row.favourite = query.integer(10) != 0;
    return row;
}

// File id and position are the primary key of programs, so at most one row comes back. No scope
// applies: a hidden sound is found too.
Statement rowAtPlace(Connection& db) {
    return db.prepare((std::string("SELECT ") + kRowColumns +
                       " FROM programs p JOIN files f ON f.id = p.file_id WHERE p.file_id = ?1 AND p.position = ?2")
                          .c_str());
}

// listsHeld_ says how listed_ is to be read: the places in scope where the scope narrows,
// otherwise the hidden places to leave out.
PlacesInScope::PlacesInScope(Connection& db, const SearchScope& scope) : listsHeld_(narrows(scope)) {
    // listed_ stays empty here with listsHeld_ false: nothing is left out.
    if (!listsHeld_ && (scope.withHidden || !holdsHiddenSounds(db))) return;
    // The hidden sounds' places through the index of sounds: a few rows,
    // however large the library.
    const std::string sql = listsHeld_ ? "SELECT p.file_id, p.position FROM programs p WHERE " + scopeSql(scope)
                                       : std::string("SELECT p.file_id, p.position FROM programs p WHERE p.sound IN (") +
                                             kHiddenSounds + ")";
    Statement places = db.prepare(sql.c_str());
    // The query for hidden places has no values to bind.
    if (listsHeld_) bindScope(places, scope);
    while (places.step()) listed_.insert(placeKey(places.integer(0), places.integer(1)));
}

}  // namespace orbelune::library
