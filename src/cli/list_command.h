// SPDX-License-Identifier: MIT
// orbelune-cli list: the Bank List.
#pragma once

#include <filesystem>
#include <optional>

#include "cli/command_files.h"
#include "cli/report.h"

namespace orbelune::cli {

struct Listing {
    std::filesystem::path bankFile;
    std::optional<std::filesystem::path> csv;
    std::optional<std::filesystem::path> html;
    std::optional<std::filesystem::path> xls;
};

int runListing(const Listing& listing, CommandFiles& files);

}  // namespace orbelune::cli
