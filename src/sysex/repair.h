// SPDX-License-Identifier: MIT
// Repair of dumps captured with an editor connected: one 11-byte message
// before the dump and one after it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "model/dump_layout.h"
#include "model/result.h"
#include "sysex/file_failure.h"
#include "sysex/private_temp_folder.h"

namespace orbelune::sysex {

inline constexpr std::string_view kRepairedProgramName = "tempProg.syx";
inline constexpr std::string_view kRepairedBankName = "temp.syx";

// The dump without its first and last 11 bytes; empty when nothing is left.
model::Bytes withoutPadding(std::span<const std::uint8_t> padded);

// Writes the dump, already checked and without its padding, into copyName
// inside the private temporary folder, replacing an earlier copy of that name.
// Writing the bytes the check looked at, rather than reading the source
// again, means the copy is exactly what was accepted.
// The repaired copy, or why it could not be written.
model::Result<std::filesystem::path, FileFailure> writeRepairedCopy(std::span<const std::uint8_t> dump, PrivateTempFolder& folder,
                                std::string_view copyName);

}  // namespace orbelune::sysex
