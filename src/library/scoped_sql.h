// SPDX-License-Identifier: MIT
// The SQL the searches of the library are made of, over its programs p and
// their files f: the one place where a scope becomes a condition (its values
// bound, never spliced into the SQL), and where a row is read back. For the
// library's own rooms; nothing outside them writes SQL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "library/name_search.h"
#include "library/program_row.h"
#include "library/search_scope.h"
#include "library/sqlite.h"

namespace orbelune::library {

// The values a search binds: ?1 is the name's pattern, ?2 and ?3 the
// search's own (a page's limit and offset, a sound), ?4 the names' trigram
// query; the scope's filters' from ?5.
inline constexpr int kOwnValue = 2;
inline constexpr int kSecondOwnValue = 3;
inline constexpr int kTrigramsValue = 4;
inline constexpr int kFirstScopeValue = 5;

// How a search meets its programs. Through the names' index, or walking
// every program in the order asked, so that a page's rows come as soon as
// they are met. Through the index, the programs themselves are read only
// when the search asks more of them than their names and places: every
// candidate is then a read of its program's row.
struct SearchShape {
    bool throughNames = false;
    bool readsPrograms = true;
    // Whether any sound may be hidden: where none is, leaving them out needs
    // no reading.
    bool mayHoldHidden = true;
    // The index alone finds the names, none compared again.
    bool indexDecides = false;
};

// The condition a program p meets in the scope: its name, every filter, and
// the hidden sounds left out unless the scope asks for them.
std::string scopeSql(const SearchScope& scope, const SearchShape& shape = {});
// Binds the scope's values to a statement whose SQL holds scopeSql: the
// name's pattern, the names' trigram query for a search through them, and
// the filters'.
void bindScope(Statement& statement, const SearchScope& scope,
               const std::optional<TrigramQuery>& trigrams = std::nullopt);
// Whether the scope asks more of a program than not to be hidden.
bool narrows(const SearchScope& scope);
// Whether the library hides any sound at all.
bool holdsHiddenSounds(Connection& db);

// The columns rowOf reads, over p and f. The favourite mark of each row's
// sound rides with it: the Library window's star.
inline constexpr const char* kRowColumns =
    "f.path, p.position, f.kind, p.bank, p.number, p.name, p.sound, p.full, p.category, p.data, "
    "EXISTS(SELECT 1 FROM marks m WHERE m.sound = p.sound AND m.favourite) AS favourite";
// The column after them, where a view of duplicates has its group.
inline constexpr int kGroupColumn = 11;
// Every row of the scope: "SELECT columns FROM programs p JOIN files f ...
// WHERE" the scope's condition, for a search to narrow with AND and order.
std::string rowsInScope(const SearchScope& scope);
ProgramRow rowOf(const Statement& statement);
// The row of the program at a place a search has found: ?1 its file's id,
// ?2 its position.
Statement rowAtPlace(Connection& db);

// A program's place as one number: its file's id, then its position. The
// names' index keys names by it, and it is the library's own order.
inline std::uint64_t placeKey(std::int64_t fileId, std::int64_t position) {
    return static_cast<std::uint64_t>(fileId) << 32 | static_cast<std::uint64_t>(position);
}

// The places of a scope, for a search that reads each file's packed sounds
// rather than its programs: what the scope leaves out, where it only leaves
// out the hidden sounds (few), else what it holds.
class PlacesInScope {
public:
    PlacesInScope(Connection& db, const SearchScope& scope);
    bool holds(std::uint64_t place) const { return listed_.contains(place) == listsHeld_; }

private:
    bool listsHeld_ = false;
    std::unordered_set<std::uint64_t> listed_;
};

}  // namespace orbelune::library
