// SPDX-License-Identifier: MIT
// orbelune-cli show and edit: a program's sound, parameter by parameter.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"
#include "model/parameters.h"

namespace orbelune::cli {

struct Showing {
    // FILE or FILE:N, N from 1.
    std::vector<std::string> places;
    // One section only, as parameterSections() names it.
    std::string section;
    bool json = false;
};

struct Editing {
    std::filesystem::path source;
    std::filesystem::path destination;
    int shownPosition = 1;  // from 1
    std::optional<std::string> name;
    std::optional<std::string> category;
    std::vector<std::string> settings;  // PARAMETER=VALUE
    bool json = false;
};

int runShow(const Showing& s, CommandFiles& files);
int runEdit(const Editing& e, CommandFiles& files);

}  // namespace orbelune::cli
