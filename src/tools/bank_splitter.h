// SPDX-License-Identifier: MIT
// The Bank Splitter's work: every program of a bank into a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/outcome.h"

namespace orbelune::tools {

// The name of the file for the program at position (0-based) with that name:
// the number from 1, "_", the name and ".syx". Spaces, and every character
// that common file systems (FAT and exFAT of USB sticks included) refuse or
// read specially, control codes included, become "_"; a name byte of 0xA0 or
// more becomes the UTF-8 form of the character of that value. The name is always a plain file name.
// With padded numbers the number has three digits ("001_"), so that names
// sort in bank order.
enum class SplitNumbers { Plain, Padded };
std::string splitFileName(std::size_t position, std::string_view programName,
                          SplitNumbers numbers = SplitNumbers::Plain);

// One file of a split: its name and where its record stands in the bank.
struct SplitFile {
    std::string name;
    std::size_t start;
    std::size_t length;
};

// The files a split of the bank writes, in bank order.
std::vector<SplitFile> planSplit(std::span<const std::uint8_t> bank, SplitNumbers numbers);

// A file to make in a folder, never over another.
struct NewFile {
    std::string name;
    std::span<const std::uint8_t> bytes;
};

// Writes each file under its name in the folder, as a split does: none over
// another, the first name taken or failure stopping there (the files
// written before it stay), the folder flushed once at the end. Gives the
// success given, or what stopped it.
Outcome writeNewFiles(const std::vector<NewFile>& files, const std::filesystem::path& folder, model::Success success);

// What the split says when a name is taken: it stops there.
reason::SplitNameTaken splitNameTaken(const std::string& name, std::size_t position);

// Writes each record of the bank (already accepted and repaired) to a new
// file in the folder, in bank order. Stops at the first name that is taken,
// saying which, or the first file that cannot be written; the files written
// before stay, complete, and no name ever holds a partial file.
Outcome splitBankFile(const std::filesystem::path& bank, const std::filesystem::path& folder,
                   SplitNumbers numbers = SplitNumbers::Plain);

// The same split of a bank already read.
Outcome splitBank(std::span<const std::uint8_t> bank, const std::filesystem::path& folder,
                  SplitNumbers numbers = SplitNumbers::Plain);

}  // namespace orbelune::tools
