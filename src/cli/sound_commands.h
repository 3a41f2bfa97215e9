// SPDX-License-Identifier: MIT
// orbelune-cli rename, compare and dupes: programs by name and by sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"
#include "model/bank.h"
#include "sysex/file_check.h"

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
    // The distance of two programs instead.
    bool distance = false;
    bool json = false;
};

// One side of a comparison: what the report calls it, and its dump.
struct ComparedSide {
    std::string label;
    model::Bank programs;
};

struct DuplicateSearch {
    std::vector<std::filesystem::path> named;  // files and folders
    bool json = false;
};

int runRename(const Renaming& r, CommandFiles& files);
int runCompare(const Comparing& c, CommandFiles& files);
// The comparison of two dumps as compare prints it, in words or JSON as c asks.
int reportComparison(const ComparedSide& a, const ComparedSide& b, const Comparing& c, Console& console);
int runDupes(const DuplicateSearch& d, CommandFiles& files);

}  // namespace orbelune::cli
