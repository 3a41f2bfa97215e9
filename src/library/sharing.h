// SPDX-License-Identifier: MIT
// The places of the library that share something, in a scope: a sound in
// more than one place, and a name that different sounds share.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "library/library.h"
#include "library/program_row.h"
#include "library/search_scope.h"

namespace orbelune::library {

// The sounds found in more than one place, each with its places, one group
// at a time (in the order shown), so that none is held longer.
void forEachDuplicateGroup(Library& library, const SearchScope& scope,
                           const std::function<void(const std::vector<ProgramRow>&)>& each);
// The names (without their padding) that different sounds of the scope share.
std::vector<std::pair<std::string, std::vector<ProgramRow>>> sharedNames(Library& library, const SearchScope& scope);

}  // namespace orbelune::library
