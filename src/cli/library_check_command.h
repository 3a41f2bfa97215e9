// SPDX-License-Identifier: MIT
// orbelune-cli library check: whether the library is whole, and with
// --repair, the library made again from what can be read of it.
#pragma once

#include <filesystem>
#include <optional>

#include "cli/report.h"
#include "library/check.h"

namespace orbelune::cli {

struct LibraryCheck {
    std::filesystem::path library;
    library::CheckDepth depth = library::CheckDepth::Quick;
    bool repair = false;
    // The copy of the marks and sets a repair imports, when there is one.
    std::optional<std::filesystem::path> marksCopy;
    bool json = false;
};

// 0 for a library found whole, or mended; 1 for one found damaged, or that
// could not be checked or mended.
int checkLibrary(const LibraryCheck& check, Console& console);

}  // namespace orbelune::cli
