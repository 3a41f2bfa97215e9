// SPDX-License-Identifier: MIT
// orbelune-cli arrange: a bank rearranged slot by slot, for scripts.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"
#include "tools/arranger.h"

namespace orbelune::cli {

struct Arranging {
    std::filesystem::path source;
    std::filesystem::path destination;
    // Each edit as typed, in the order given on the line.
    std::vector<std::pair<tools::ArrangeEdit::Kind, std::string>> edits;
    bool dryRun = false;
};

int runArrange(const Arranging& a, CommandFiles& files);

}  // namespace orbelune::cli
