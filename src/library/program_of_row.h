// SPDX-License-Identifier: MIT
// The program a row of the library shows, read from its file again.
#pragma once

#include "library/library.h"
#include "model/program.h"
#include "model/result.h"

namespace orbelune::library {

// The program at the row's place, or LibraryFileChanged when the file no
// longer holds the program the row was made from.
model::Result<model::Program> programOfRow(const ProgramRow& row);

}  // namespace orbelune::library
