// SPDX-License-Identifier: MIT
// The dump files under the folders and files a user names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orbelune::tools {

// ".syx" in any case.
bool hasSysExExtension(const std::filesystem::path& file);

struct GatheredFiles {
    // Every file named, and every .syx file in the folders named and the
    // folders below them, once each, in the order of their paths.
    std::vector<std::filesystem::path> files;
    // What could not be looked into, and why.
    std::vector<std::pair<std::filesystem::path, std::string>> unreadable;
};

// Links to folders are not followed, so that a loop of links ends.
GatheredFiles gatherSysExFiles(const std::vector<std::filesystem::path>& named);

}  // namespace orbelune::tools
