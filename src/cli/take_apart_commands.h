// SPDX-License-Identifier: MIT
// orbelune-cli extract and split: the SysEx-tractor and the Bank Splitter.
#pragma once

#include <filesystem>

#include "cli/command_files.h"
#include "cli/report.h"

namespace orbelune::cli {

struct Extraction {
    std::filesystem::path bankFile;
    int shownPosition = 1;  // the row, from 1
    std::filesystem::path destination;
};

struct Split {
    std::filesystem::path bankFile;
    std::filesystem::path folder;
    bool padded = false;
    bool dryRun = false;
};

int runExtraction(const Extraction& extraction, CommandFiles& files);
int runSplit(const Split& split, CommandFiles& files);

}  // namespace orbelune::cli
