// SPDX-License-Identifier: MIT
// A program as a search of the library finds it: where it is, and what it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbelune::library {

struct ProgramRow {
    std::filesystem::path file;
    std::size_t position = 0;  // from 0
    std::string kind;          // "program", "edit-buffer" or "bank"
    std::optional<char> bankLetter;  // none for an edit buffer
    std::optional<int> number;
    std::string name;  // as stored, in UTF-8
    std::uint64_t sound = 0;
    // The data as they were when added, name included: whether the file
    // still holds this program at this position.
    std::uint64_t full = 0;
    // In a view of duplicates, the sound's group, from 1; 0 elsewhere.
    std::size_t group = 0;
    // Data byte 240, and every data byte as they were when added; nothing
    // for a program the library could not read again since it was made by
    // an older Orbelune (an add of its file fills them in).
    std::optional<int> category;
    std::vector<std::uint8_t> data;
    // The sound is a favourite (marksOf has all its marks).
    bool favourite = false;
};

}  // namespace orbelune::library
