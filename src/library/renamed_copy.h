// SPDX-License-Identifier: MIT
// Renaming a program found in the library: into a copy, which the library
// then holds too. The file the program came from is never written.
#pragma once

#include <filesystem>
#include <string_view>

#include "library/library.h"
#include "library/library_failure.h"
#include "library/program_row.h"
#include "tools/outcome.h"

namespace orbelune::library {

LibraryOutcome renameIntoCopy(Library& library, const ProgramRow& row, std::string_view name,
                              const std::filesystem::path& destination);

}  // namespace orbelune::library
