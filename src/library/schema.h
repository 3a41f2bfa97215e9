// SPDX-License-Identifier: MIT
// The library's schema and its upgrades: what makes a database an Orbelune
// library, of which version, and the migrations that bring an older one up
// to this version. Apart from the rooms that use the library, so that none
// of them changes its tables.
#pragma once

#include "library/sqlite.h"

namespace orbelune::library {

inline constexpr int kSchemaVersion = 5;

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

}  // namespace orbelune::library
