// SPDX-License-Identifier: MIT
// A file's sounds packed again from the program rows the library keeps of
// it, as an add packs them from the file: what an upgrade fills the table of
// packed sounds with, and what a check holds that table to.
#pragma once

#include <cstdint>
#include <vector>

#include "library/sqlite.h"

namespace orbelune::library {

class PackedRows {
public:
    explicit PackedRows(Connection& db);
    // Valid until the next call.
    const std::vector<std::uint8_t>& ofFile(std::int64_t fileId);

private:
    Statement programs_;
    std::vector<std::uint8_t> packed_;
};

}  // namespace orbelune::library
