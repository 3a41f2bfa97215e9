// SPDX-License-Identifier: MIT
// The library's figures: what it holds, and how much of it is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "library/library.h"

namespace orbelune::library {

struct LibraryStats {
    std::size_t files = 0;
    // Files the library holds whose path no longer names anything.
    std::size_t filesGone = 0;
    std::size_t programs = 0;
    std::size_t sounds = 0;
    std::uintmax_t bytes = 0;  // of the database
    // Programs per category value, in order; nothing for those not read
    // again since an older Orbelune made the library.
    std::vector<std::pair<std::optional<int>, std::size_t>> categories;
};

// Of every program, hidden or not: figures of the library, not a search.
LibraryStats stats(Library& library);

}  // namespace orbelune::library
