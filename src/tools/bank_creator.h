// SPDX-License-Identifier: MIT
// The Bank Creator's work: a bank assembled from program files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "sysex/record_format.h"
#include "tools/outcome.h"

namespace orbelune::tools {

// The programs back to back, in order, each with the bank byte and the device
// ID of the channel written at its own start; everything else, the program
// numbers included, as in the programs. An edit buffer becomes the program
// dump of its place in the bank: its position is its program number.
sysex::Bytes assembledBank(const std::vector<sysex::Bytes>& programs, std::uint8_t bankByte, int channel);

// Reads every program file (each accepted by the Bank Creator's add) and
// writes the assembled bank over the destination, complete or not at all.
// A destination that is one of the programs is refused, whenever it was
// chosen: writing it would destroy a program before it is read.
Outcome assembleBank(const std::vector<std::filesystem::path>& programs, std::uint8_t bankByte, int channel,
                     const std::filesystem::path& destination);

// True when the destination is one of the collected files, by its path or as the same file.
bool destinationIsCollected(const std::filesystem::path& destination,
                            std::span<const std::filesystem::path> programs);

sysex::Message collectedFileRefusal();
sysex::Message tooManyPrograms();
sysex::Message noProgramsCollected();

}  // namespace orbelune::tools
