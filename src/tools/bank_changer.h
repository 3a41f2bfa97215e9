// SPDX-License-Identifier: MIT
// The Bank Changer's work: every program of a bank with another bank letter and channel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "model/dump_layout.h"
#include "tools/outcome.h"

namespace orbelune::tools {

// Every record with the bank byte and the device ID of the channel written,
// as far as the bank reaches: a field past the end of a short last record is
// not written, so the length stays the bank's. The bank has at most 128
// records, as the bank load makes sure.
model::Bytes changedBank(std::span<const std::uint8_t> bank, std::uint8_t bankByte, int channel);

// Reads the bank file (already accepted and repaired) and writes the changed
// copy over the destination, complete or not at all.
Outcome changeBankFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                   std::uint8_t bankByte, int channel);

// The same for a bank already read.
Outcome writeChangedBank(std::span<const std::uint8_t> bank, const std::filesystem::path& destination,
                         std::uint8_t bankByte, int channel);

}  // namespace orbelune::tools
