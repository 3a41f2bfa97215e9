// SPDX-License-Identifier: MIT
// Cutting a bank into its records and reading each program's name.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sysex/message.h"
#include "sysex/record_format.h"

namespace orbelune::sysex {

struct BankRecord {
    std::int64_t offsetStart;  // first byte of the record in the file
    std::int64_t offsetEnd;    // just past its last byte
    std::string name;          // one char per name byte, as stored
};

// The name held by a program dump's record, by the one rule of
// sound_data.h's programName.
std::string programName(std::span<const std::uint8_t> record);

// The same name, kept without an allocation, for reading many.
struct NameBytes {
    std::array<char, kNamePositions.size()> bytes{};
    std::size_t length = 0;
    std::string_view view() const { return {bytes.data(), length}; }
};
NameBytes programNameBytes(std::span<const std::uint8_t> record);

// Records from the fixed record size alone, at most 128; a short last
// record counts as one.
std::size_t bankRecordCount(std::span<const std::uint8_t> bank);
std::span<const std::uint8_t> bankRecord(std::span<const std::uint8_t> bank, std::size_t k);
std::vector<BankRecord> readBankRecords(std::span<const std::uint8_t> bank);

struct [[nodiscard]] BankReading {
    std::vector<BankRecord> records;
    // Set when the file could not be read; records is then empty.
    std::optional<Message> failure;
};

// Reads the bank file, which has passed the bank load, without changing it.
BankReading leggiBank(const std::filesystem::path& bancoInLettura);

// The record table of the bank read last. A reading of n records overwrites
// entries 0..n-1; the others keep what an earlier reading left.
struct RecordTable {
    std::array<std::int64_t, kRecordsPerBank> offset_start{};
    std::array<std::int64_t, kRecordsPerBank> offset_end{};
    std::array<std::string, kRecordsPerBank> nomiPatch{};

    void store(const std::vector<BankRecord>& records);
};

}  // namespace orbelune::sysex
