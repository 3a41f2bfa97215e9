// SPDX-License-Identifier: MIT
#include "library/packed_sounds.h"

namespace orbelune::library {

// Writes and reads one packed record: the position in four bytes, then the sound's parameters.
// Bits of a position above the lowest 32 are lost.
void appendPackedSound(std::vector<std::uint8_t>& packed, std::size_t position, std::span<const std::uint8_t> data) {
    if (data.size() < model::kSoundParameterCount) return;
    for (std::size_t shift = 0; shift < 8 * kPackedPositionSize; shift += 8) {
        packed.push_back(static_cast<std::uint8_t>(position >> shift));
    }
    packed.insert(packed.end(), data.begin(), data.begin() + model::kSoundParameterCount);
}

std::size_t positionOfPacked(const std::uint8_t* record) {
    // Bytes 44, 1, 0, 0 give 44 + 256 = 300. Each is widened before its shift, so a high last byte
    // cannot overflow an int.
    return std::size_t{record[0]} | std::size_t{record[1]} << 8 | std::size_t{record[2]} << 16 |
           std::size_t{record[3]} << 24;
}

}  // namespace orbelune::library
