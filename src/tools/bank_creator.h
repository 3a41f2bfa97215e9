// SPDX-License-Identifier: MIT
// The Bank Creator's work: a bank assembled from program files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <span>
#include <utility>
#include <vector>

#include "model/dump_layout.h"
#include "model/program.h"
#include "tools/outcome.h"

namespace orbelune::tools {

// The programs back to back, in order, each with the bank byte and the device
// ID of the channel written at its own start; everything else, the program
// numbers included, as in the programs. An edit buffer becomes the program
// dump of its place in the bank: its position is its program number.
// With Positions, every program takes its position as its program number
// (the first 1), as an edit buffer always does.
enum class ProgramNumbers { Kept, Positions };
model::Bytes assembledBank(const std::vector<model::Bytes>& programs, std::uint8_t bankByte, int channel,
                           ProgramNumbers numbers = ProgramNumbers::Kept);

// Reads every program file (each accepted by the Bank Creator's add) and
// writes the assembled bank over the destination, complete or not at all.
// A destination that is one of the programs is refused, whenever it was
// chosen: writing it would destroy a program before it is read.
Outcome assembleBank(const std::vector<std::filesystem::path>& programs, std::uint8_t bankByte, int channel,
                     const std::filesystem::path& destination, ProgramNumbers numbers = ProgramNumbers::Kept);

// Writes a bank already assembled from the programs read from those files,
// with the same refusals.
Outcome writeAssembledBank(std::span<const std::uint8_t> bank, std::span<const std::filesystem::path> programs,
                           const std::filesystem::path& destination);

// Pairs of positions (from 0) of programs of the bank with the same program
// number, each later one with the first: the synth stores it over the earlier.
std::vector<std::pair<std::size_t, std::size_t>> programsSharingANumber(std::span<const std::uint8_t> bank);

// True when the destination is one of the collected files, by its path or as the same file.
bool destinationIsCollected(const std::filesystem::path& destination,
                            std::span<const std::filesystem::path> programs);

// Why the program cannot join a bank (sysex::fitsInABank), said of source:
// the file it came from, or its own name. Nothing when it can.
std::optional<reason::NotABankRecord> refusalToJoinABank(const model::Program& program, std::string source);

reason::CollectedFile collectedFileRefusal();
reason::TooManyPrograms tooManyPrograms();
reason::NoProgramsCollected noProgramsCollected();

}  // namespace orbelune::tools
