// SPDX-License-Identifier: MIT
// "-" for standard input or output, wherever a command reads or writes one file.
#pragma once

#include <filesystem>
#include <optional>

#include "cli/report.h"
#include "sysex/private_temp_folder.h"

namespace orbelune::cli {

inline bool isStandardStream(const std::filesystem::path& path) { return path == "-"; }

// A tool writes here: the destination itself, or a file in the folder that
// sendWrittenFile() then copies to standard output.
std::filesystem::path destinationFile(const std::filesystem::path& destination, sysex::PrivateTempFolder& folder);

// Where a command's report goes: standard output, or standard error when
// the dump itself goes to standard output, where the report would read as
// part of it.
inline std::ostream& reportStream(const std::filesystem::path& destination, Console& console) {
    return isStandardStream(destination) ? console.err : console.out;
}

// For "-", copies what the tool wrote to standard output; false when it cannot.
[[nodiscard]] bool sendWrittenFile(const std::filesystem::path& destination, const std::filesystem::path& written,
                     Console& console);

}  // namespace orbelune::cli
