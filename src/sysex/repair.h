// SPDX-License-Identifier: MIT
// Repair of dumps captured with an editor connected: one 11-byte message
// before the dump and one after it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "sysex/message.h"
#include "sysex/private_temp_folder.h"
#include "sysex/record_format.h"

namespace orbelune::sysex {

inline constexpr std::string_view kRepairedProgramName = "tempProg.syx";
inline constexpr std::string_view kRepairedBankName = "temp.syx";

// The dump without its first and last 11 bytes; empty when nothing is left.
Bytes withoutPadding(std::span<const std::uint8_t> padded);

struct RepairOutcome {
    // The repaired copy, on success.
    std::optional<std::filesystem::path> repaired;
    // What went wrong, on failure.
    std::optional<Message> failure;
};

// Writes the source without its padding into copyName inside the private
// temporary folder, replacing an earlier copy of that name. The source is
// only read.
RepairOutcome repairPaddedDump(const std::filesystem::path& source, PrivateTempFolder& folder,
                               std::string_view copyName);

inline RepairOutcome correggiProg(const std::filesystem::path& fileInLettura,
                                  PrivateTempFolder& folder) {
    return repairPaddedDump(fileInLettura, folder, kRepairedProgramName);
}

inline RepairOutcome correggiBank(const std::filesystem::path& bancoInLettura,
                                  PrivateTempFolder& folder) {
    return repairPaddedDump(bancoInLettura, folder, kRepairedBankName);
}

}  // namespace orbelune::sysex
