// SPDX-License-Identifier: MIT
// A destination must never be the file being read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "tools/tool_failure.h"

namespace orbelune::tools {

// The file a path names, through links: its device and inode.
struct FileIdentity {
    std::uintmax_t device;
    std::uintmax_t inode;
    bool operator==(const FileIdentity&) const = default;
};

// Nothing when the path names no file.
std::optional<FileIdentity> identityOf(const std::filesystem::path& file);

// True when both name one existing file: through a link, another spelling on
// a file system that ignores case, or the same path.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The destination has the name of the file the user picked (in any folder),
// or is that file, or is the copy actually read (a repaired one) under any name.
bool destinationOverwritesSource(const std::filesystem::path& destination,
                                 const std::filesystem::path& pickedSource,
                                 const std::filesystem::path& readSource);

reason::SameFile sameFileRefusal();

}  // namespace orbelune::tools
