// SPDX-License-Identifier: MIT
// orbelune-cli rename, compare and dupes: programs by name and by sound.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/report.h"

namespace orbelune::cli {

struct Renaming {
    std::filesystem::path source;
    std::filesystem::path destination;
    int shownPosition = 1;  // from 1
    std::string name;
    bool json = false;
};

struct Comparing {
    std::filesystem::path a;
    std::filesystem::path b;
    // The parameters that differ, where a sound does.
    bool parameters = false;
    bool json = false;
};

struct DuplicateSearch {
    std::vector<std::filesystem::path> named;  // files and folders
    bool json = false;
};

int runRename(const Renaming& r, Console& console);
int runCompare(const Comparing& c, Console& console);
int runDupes(const DuplicateSearch& d, Console& console);

}  // namespace orbelune::cli
