// SPDX-License-Identifier: MIT
// orbelune-cli create: the Bank Creator.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace orbelune::cli {

struct Creation {
    std::vector<std::filesystem::path> programs;
    std::filesystem::path destination;
    std::string bank;  // "A".."H"
    int channel = 1;   // 1..16
};

// Takes each program file in as the tab's add does, then writes the bank.
// Exit status 0 with the success text on out, or 1 with the message on err.
int runCreation(const Creation& creation, std::ostream& out, std::ostream& err);

}  // namespace orbelune::cli
