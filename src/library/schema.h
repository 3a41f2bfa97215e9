// SPDX-License-Identifier: MIT
// The library's schema and its upgrades: what makes a database an Orbelune
// library, of which version, and the migrations that bring an older one up
// to this version. Apart from the rooms that use the library, so that none
// of them changes its tables.
#pragma once

#include "library/sqlite.h"

namespace orbelune::library {

inline constexpr int kSchemaVersion = 5;
// The versions that added what a library of an older one, read as it is,
// may lack.
inline constexpr int kVersionOfSoundColumns = 2;
inline constexpr int kVersionOfPackedSounds = 3;
inline constexpr int kVersionOfMarks = 4;
inline constexpr int kVersionOfNamesIndex = 5;

// The version the library says it is of, 0 for a database never made one.
int schemaVersion(Connection& db);
// Whether the database holds nothing at all: a file of no bytes, or a
// library about to be made.
bool holdsNothing(Connection& db);
// Whether the database is an Orbelune library, or nothing yet; reads its
// first page, so that a file that is no database says so here.
bool isALibraryOrNothing(Connection& db);

// Brings a library of an earlier version (or nothing yet) up to this one,
// in one transaction of the caller's; throws reason::NewerVersion for a
// library of a later one.
void migrate(Connection& db, const std::filesystem::path& file);

// Makes a library of an older version searchable as it is, on a connection
// that only reads it (where it cannot be brought up to date): what its
// version lacks and truly holds nothing of is made, empty, in the
// connection's own temporary schema, which every search reads before the
// library's: the marks and sets of a library made before them; each
// program's category and data bytes, unknown, for one made before those.
// What the version cannot answer is refused (requireHeld).
void readAsItIs(Connection& db, int version);
// Throws reason::OtherVersion where the connection's library is of a
// version older than the one that added what a search needs.
void requireHeld(Connection& db, reason::OlderLacks what);
// Whether names are found through the index of names: a library older
// than it is searched by reading every name.
bool holdsNamesIndex(Connection& db);
// The room, in MB, an upgrade of a library of this many bytes needs beside
// it: the copy kept before it, and the journal and new tables of the
// upgrade itself, at most the library's size again.
std::uintmax_t upgradeMegabytes(std::uintmax_t libraryBytes);

}  // namespace orbelune::library
