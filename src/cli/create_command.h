// SPDX-License-Identifier: MIT
// orbelune-cli create: the Bank Creator.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"

namespace orbelune::cli {

struct Creation {
    std::vector<std::filesystem::path> programs;
    std::filesystem::path destination;
    std::string bankLetter;  // "A".."H"
    int channel = 1;   // 1..16
    bool renumber = false;
    bool dryRun = false;
};

int runCreation(const Creation& creation, CommandFiles& files);

}  // namespace orbelune::cli
