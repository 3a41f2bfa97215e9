// SPDX-License-Identifier: MIT
// orbelune-cli list: the Bank List and its exports.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace orbelune::cli {

struct Listing {
    std::filesystem::path bank;
    std::optional<std::filesystem::path> csv;
    std::optional<std::filesystem::path> html;
    std::optional<std::filesystem::path> xls;
};

// Writes each listing asked for, or prints the CSV lines when none is.
// Stops at the first refusal or failure, with its message on err and 1.
int runListing(const Listing& listing, std::ostream& out, std::ostream& err);

}  // namespace orbelune::cli
