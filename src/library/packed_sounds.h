// SPDX-License-Identifier: MIT
// A file's sounds as the table packed_sounds keeps them, in one row per
// file: what a search for the nearest sounds reads, without a row per
// program. For each program whose data reach the sound, its position
// (4 bytes, least significant first), then its sound's parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/sound_distance.h"

namespace orbelune::library {

inline constexpr std::size_t kPackedPositionSize = 4;
inline constexpr std::size_t kPackedSoundSize = kPackedPositionSize + model::kSoundParameterCount;

// Nothing for data too short to hold the sound.
void appendPackedSound(std::vector<std::uint8_t>& packed, std::size_t position, std::span<const std::uint8_t> data);
// The position a packed record starts with.
std::size_t positionOfPacked(const std::uint8_t* record);

}  // namespace orbelune::library
