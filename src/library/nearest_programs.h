// SPDX-License-Identifier: MIT
// The library's programs whose sounds are nearest a sound, in a scope.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "library/library.h"
#include "library/program_row.h"
#include "library/search_scope.h"
#include "model/sound_distance.h"
#include "tools/duplicates.h"

namespace orbelune::library {

// A program found near a sound, and how near (model::soundDistance).
struct NearProgram {
    ProgramRow row;
    double distance = 0;
};

// The programs of the scope nearest the sound, nearest first (of two as
// near, the one the library took in first): at most count, none farther
// than within, the program at leftOut left out. Reads no file. A program an
// older Orbelune indexed whose file no longer holds it has no data to
// measure and is not among them.
std::vector<NearProgram> nearest(Library& library, const model::SoundBytes& sound, const SearchScope& scope,
                                 std::size_t count, std::optional<double> within = std::nullopt,
                                 const std::optional<tools::ProgramPlace>& leftOut = std::nullopt);

}  // namespace orbelune::library
