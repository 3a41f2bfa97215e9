// SPDX-License-Identifier: MIT
// orbelune-cli program and bank: the Program Changer and the Bank Changer.
#pragma once

#include <filesystem>
#include <string>

#include "cli/command_files.h"
#include "cli/report.h"

namespace orbelune::cli {

struct ProgramChange {
    std::filesystem::path source;
    std::filesystem::path destination;
    std::string bankLetter;  // "A".."H"
    int number = 1;    // 1..128
    int channel = 1;   // 1..16
};

struct BankChange {
    std::filesystem::path source;
    std::filesystem::path destination;
    std::string bankLetter;
    int channel = 1;
};

// Exit status 0 with the success text, or 1 with the message on err;
// nothing is written then.
int runProgramChange(const ProgramChange& change, CommandFiles& files);
int runBankChange(const BankChange& change, CommandFiles& files);

}  // namespace orbelune::cli
