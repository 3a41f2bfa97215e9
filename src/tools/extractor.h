// SPDX-License-Identifier: MIT
// The SysEx-tractor's work: one program out of a bank, byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "tools/outcome.h"

namespace orbelune::tools {

// Called with the bank's read position after each byte copied: a trace for developers.
using CopyTrace = std::function<void(std::int64_t position)>;

// Copies the bytes of the bank from offsetStart up to, not including,
// offsetEnd into the destination, complete or not at all.
Outcome extractProgramFile(const std::filesystem::path& bank, std::int64_t offsetStart, std::int64_t offsetEnd,
                   const std::filesystem::path& destination, const CopyTrace& trace = {});

// The same copy out of a bank already read.
Outcome extractProgram(std::span<const std::uint8_t> bank, std::int64_t offsetStart, std::int64_t offsetEnd,
                       const std::filesystem::path& destination, const CopyTrace& trace = {});

}  // namespace orbelune::tools
