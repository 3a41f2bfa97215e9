// SPDX-License-Identifier: MIT
#include "sysex/sound_data.h"

#include <algorithm>

#include "sysex/bank_reading.h"

namespace orbelune::sysex {
namespace {

// The last data byte: the one before F7 in a whole record.
constexpr std::size_t kDataBytes = kRecordSize - kProgramDataStart - 1;  // 280

// FNV-1a over 64 bits, byte by byte: the same everywhere, and fast enough
// for a library of thousands of banks.
class Fnv1a {
public:
    void add(std::uint8_t byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001B3ULL;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

}  // namespace

std::vector<ProgramRecord> programRecords(std::span<const std::uint8_t> dump, DumpKind kind) {
    if (kind == DumpKind::EditBuffer) return {{dump, true}};
    std::vector<ProgramRecord> records;
    const std::size_t count = bankRecordCount(dump);
    records.reserve(count);
    for (std::size_t k = 0; k < count; ++k) records.push_back({bankRecord(dump, k), false});
    return records;
}

HighBit highBitOf(std::size_t position, std::size_t dataStart) {
    const std::size_t group = dataStart + (position - dataStart) / 8 * 8;
    return {group, static_cast<std::uint8_t>(1u << (position - group - 1))};
}

NameBytes programNameBytes(const ProgramRecord& record) {
    NameBytes name;
    for (std::size_t i = 0; i < kNamePositions.size(); ++i) {
        const std::size_t at = record.namePosition(i);
        if (at >= record.bytes.size()) break;
        if (record.bytes[at] != 0x00) name.bytes[name.length++] = static_cast<char>(record.bytes[at]);
    }
    return name;
}

std::string programName(const ProgramRecord& record) { return std::string(programNameBytes(record).view()); }

Fingerprints fingerprintsOf(const ProgramRecord& record) {
    const std::size_t start = record.dataStart();
    const std::size_t end = std::min(record.bytes.size(), start + kDataBytes);
    // What the name owns in each byte: the whole of a character, one bit of
    // a high-bit byte.
    std::array<std::uint8_t, kDataBytes> nameBits{};
    for (std::size_t i = 0; i < kNamePositions.size(); ++i) {
        const std::size_t at = record.namePosition(i);
        nameBits[at - start] = 0xFF;
        const HighBit high = highBitOf(at, start);
        nameBits[high.byte - start] |= high.mask;
    }
    Fnv1a sound, full;
    for (std::size_t at = start; at < end; ++at) {
        const std::uint8_t byte = record.bytes[at];
        full.add(byte);
        sound.add(static_cast<std::uint8_t>(byte & ~nameBits[at - start]));
    }
    return {sound.value(), full.value()};
}

}  // namespace orbelune::sysex
