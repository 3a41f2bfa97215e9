// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "model/dump_layout.h"

namespace orbelune::sysex {

// The first maxBytes bytes of a regular file (all of it when shorter), or
// nothing when it cannot be opened or read, with the system's reason in why
// when asked. Never blocks on a pipe or device. One open, one look at what it
// is, one read: fileSize, when asked, gets the size that look saw.
[[nodiscard]] std::optional<model::Bytes> readFilePrefix(const std::filesystem::path& file, std::size_t maxBytes,
                                    std::string* why = nullptr, std::uintmax_t* fileSize = nullptr);

// The whole regular file, or nothing when it cannot be read or is longer
// than maxBytes.
[[nodiscard]] std::optional<model::Bytes> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                   std::string* why = nullptr);

}  // namespace orbelune::sysex
