// SPDX-License-Identifier: MIT
// The Program Changer's work: a program with another bank, number and channel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "model/dump_layout.h"
#include "tools/outcome.h"

namespace orbelune::tools {

// The program with the bank byte, the program number (1..128, stored minus
// one) and the device ID of the channel (1..16) written; every other byte,
// and the length, as they were. An edit buffer becomes the program dump that
// stores it at that slot, two bytes longer.
model::Bytes changedProgram(std::span<const std::uint8_t> program, std::uint8_t bank, int number, int channel);

// Reads the program file (already accepted and repaired) and writes the
// changed copy over the destination, complete or not at all.
Outcome changeProgramFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                   std::uint8_t bank, int number, int channel);

// The same for a program already read.
Outcome writeChangedProgram(std::span<const std::uint8_t> program, const std::filesystem::path& destination,
                            std::uint8_t bank, int number, int channel);

}  // namespace orbelune::tools
