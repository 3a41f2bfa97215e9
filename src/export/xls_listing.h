// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace orbelune::exporting {

// The worksheet of a bank's listing: "Bank content" in A1, then one row per
// program with its number as text in column A and its name in column B.
std::string xlsListing(const std::vector<std::string>& names);

}  // namespace orbelune::exporting
