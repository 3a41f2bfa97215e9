// SPDX-License-Identifier: MIT
// The program a row of the library shows, read from its file again.
#pragma once

#include "library/library_failure.h"
#include "library/program_row.h"
#include "model/program.h"
#include "model/result.h"
#include "sysex/load_rules.h"

namespace orbelune::library {

// The row's file as it is now, or LibraryFileChanged when it no longer
// holds the program the row was made from at the row's place: a file
// changed since it was added may hold another program there.
model::Result<sysex::CheckedDump, LibraryFailure> fileOfRow(const ProgramRow& row);
// The program at the row's place, on the same terms.
model::Result<model::Program, LibraryFailure> programOfRow(const ProgramRow& row);

}  // namespace orbelune::library
