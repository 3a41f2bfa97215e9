// SPDX-License-Identifier: MIT
// A program's sound data: the packed bytes after the header, where its name
// lies among them, and fingerprints that tell two sounds apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sysex/bank_reading.h"
#include "sysex/file_check.h"
#include "sysex/record_format.h"

namespace orbelune::sysex {

// The data are packed 7 bits to the byte in groups of eight from this byte
// of a program dump on: bit i of a group's first byte is the high bit of the
// group's byte 1 + i. An edit buffer holds the same data two bytes earlier.
inline constexpr std::size_t kProgramDataStart = 10;
inline constexpr std::size_t kEditBufferDataStart = kProgramDataStart - 2;

// One program of a dump, as stored: a program dump's record, or an edit buffer.
struct ProgramRecord {
    std::span<const std::uint8_t> bytes;
    bool editBuffer = false;

    std::size_t dataStart() const { return editBuffer ? kEditBufferDataStart : kProgramDataStart; }
    // Where the record's name character i (0..15) stands.
    std::size_t namePosition(std::size_t i) const { return kNamePositions[i] - (kProgramDataStart - dataStart()); }
};

// Every program of an accepted dump, in order.
std::vector<ProgramRecord> programRecords(std::span<const std::uint8_t> dump, DumpKind kind);

// The byte holding the high bit of the data byte at position, and the bit.
struct HighBit {
    std::size_t byte;
    std::uint8_t mask;
};
HighBit highBitOf(std::size_t position, std::size_t dataStart);

// The program's name: its 16 characters in order, as far as the record
// reaches, with every 0x00 byte dropped and nothing trimmed (the synth pads
// names with spaces). The one reading of a name that every command, the
// library and every window show.
NameBytes programNameBytes(const ProgramRecord& record);
std::string programName(const ProgramRecord& record);

struct Fingerprints {
    // The sound alone: the data with every name character and its high bit
    // taken out, so that one sound under two names matches.
    std::uint64_t sound = 0;
    // The data as they are, name included.
    std::uint64_t full = 0;
};

// From the data bytes (10 to 289 of a program dump); a short record's
// fingerprints cover what it holds.
Fingerprints fingerprintsOf(const ProgramRecord& record);

}  // namespace orbelune::sysex
