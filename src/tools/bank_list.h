// SPDX-License-Identifier: MIT
// The Bank List's exports of a bank's program names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/outcome.h"

namespace orbelune::tools {

// Each writes the listing of the names (in bank order) to the destination,
// complete or not at all, and never over the bank being listed.
Outcome exportCsv(const std::vector<std::string>& names, const std::filesystem::path& destination,
                  const std::filesystem::path& bank);
Outcome exportHtml(const std::vector<std::string>& names, const std::filesystem::path& destination,
                   const std::filesystem::path& bank);
Outcome exportXls(const std::vector<std::string>& names, const std::filesystem::path& destination,
                  const std::filesystem::path& bank);

}  // namespace orbelune::tools
