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
    // folders below them, in the order of their paths. A file reached twice
    // (named twice, through a link, or under two spellings) is there once,
    // under the path by which it was first reached.
    std::vector<std::filesystem::path> files;
    // Folders that could not be looked into (no permission), and why: what
    // is under them is unknown, not gone.
    std::vector<std::pair<std::filesystem::path, std::string>> unreadable;
    // Paths named that do not exist.
    std::vector<std::filesystem::path> missing;
};

// Links to folders below the folders named are not followed, so that a loop
// of links ends.
GatheredFiles gatherSysExFiles(const std::vector<std::filesystem::path>& named);

}  // namespace orbelune::tools
