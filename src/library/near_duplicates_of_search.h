// SPDX-License-Identifier: MIT
// The near duplicates among the programs a library search finds
// (model::nearDuplicateGroups), with each program's row and its distance
// from its group's first.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "library/library.h"
#include "library/nearest_programs.h"
#include "library/search.h"
#include "model/near_duplicates.h"

namespace orbelune::library {

struct NearDuplicates {
    // How many programs the search finds.
    std::size_t found = 0;
    // It found more than may be compared, and nothing was.
    bool tooMany = false;
    // Each group in the library's order, nearest its first at the top.
    std::vector<std::vector<NearProgram>> groups;
};

// Every pair is measured: a search of more than `most` programs is not
// looked through. Nothing when goingOn stopped it. A program an older
// Orbelune indexed whose file changed has no data and is left out.
std::optional<NearDuplicates> nearDuplicatesOf(Library& index, const ProgramQuery& search, double within,
                                               std::size_t most, const model::GoingOn& goingOn = {});

}  // namespace orbelune::library
