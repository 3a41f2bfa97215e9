// SPDX-License-Identifier: MIT
// orbelune-cli names: the program names of bank files as a list a DAW reads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"
#include "export/daw_names.h"

namespace orbelune::cli {

struct NameListing {
    std::vector<std::filesystem::path> files;
    // The bank letter of each file in turn, over the one its programs carry.
    std::vector<std::string> as;
    std::optional<exporting::NameFormat> format;
    std::filesystem::path destination;
};

int runNameListing(const NameListing& listing, CommandFiles& files);

// Writes the list where asked ("-": standard output), saying so, or with
// json saying what was written as JSON.
int writeNameList(const exporting::NameList& banks, exporting::NameFormat format,
                  const std::filesystem::path& destination, CommandFiles& files, bool json = false);

}  // namespace orbelune::cli
