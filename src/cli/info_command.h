// SPDX-License-Identifier: MIT
// orbelune-cli info: each file as Orbelune sees it, as text or JSON.
#pragma once

#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"

namespace orbelune::cli {

// Writes each file's description as soon as it is read, so that memory stays
// the same for ten files or ten thousand. Exit status 1 when any file is refused.
int runInfo(const std::vector<std::string>& fileNames, bool json, CommandFiles& files);

}  // namespace orbelune::cli
