// SPDX-License-Identifier: MIT
// orbelune-cli similar, library similar and compare --distance: programs by
// how near their sounds are.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"
#include "library/library.h"
#include "library/search_scope.h"
#include "model/sound_distance.h"
#include "tools/duplicates.h"

namespace orbelune::cli {

struct SimilarSearch {
    // FILE or FILE:N, N from 1; standard input as "-" or "-:N".
    std::string place;
    // Files and folders to search, read to the bottom; or the library.
    std::vector<std::filesystem::path> among;
    bool inLibrary = false;
    std::size_t top = 10;
    std::optional<double> within;
    // In the library, hidden sounds too.
    bool withHidden = false;
    bool json = false;
};

// A program found near the one asked about.
struct FoundNear {
    std::filesystem::path file;
    std::size_t position = 0;  // from 0
    std::string name;          // as stored
    std::optional<std::string> category;
    double distance = 0;
};

int runSimilar(const SimilarSearch& s, CommandFiles& files);
// The library's programs of the scope nearest the sound, as similar prints them.
int printNearestInLibrary(library::Library& index, const model::SoundBytes& sound, const library::SearchScope& scope,
                          const std::optional<tools::ProgramPlace>& leftOut, std::size_t top,
                          std::optional<double> within, bool json, Console& console);
// compare A B --distance: the distance of two programs, each FILE[:N].
int runDistance(const std::string& a, const std::string& b, bool json, CommandFiles& files);

}  // namespace orbelune::cli
