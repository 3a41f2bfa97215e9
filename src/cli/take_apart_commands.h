// SPDX-License-Identifier: MIT
// orbelune-cli extract and split: the SysEx-tractor and the Bank Splitter.
#pragma once

#include <filesystem>
#include <ostream>

namespace orbelune::cli {

struct Extraction {
    std::filesystem::path bank;
    int position = 1;  // the row, from 1
    std::filesystem::path destination;
};

struct Split {
    std::filesystem::path bank;
    std::filesystem::path folder;
};

// Exit status 0 with the success text on out, or 1 with the message on err.
int runExtraction(const Extraction& extraction, std::ostream& out, std::ostream& err);
int runSplit(const Split& split, std::ostream& out, std::ostream& err);

}  // namespace orbelune::cli
