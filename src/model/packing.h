// SPDX-License-Identifier: MIT
// The 8-to-7 packing of a program's data: the synth sends 7 bits to the
// byte, so each group of eight packed bytes carries seven data bytes, the
// group's first byte holding their top bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/dump_layout.h"

namespace orbelune::model {

inline constexpr std::size_t kPackedGroupSize = 8;
inline constexpr std::size_t kDataBytesPerGroup = kPackedGroupSize - 1;

// Where data byte `index` travels, counted from the first packed byte, and
// the byte and bit that carry its top bit.
struct PackedPlace {
    std::size_t low;      // the byte holding bits 0..6
    std::size_t highByte; // the group's first byte
    std::uint8_t highMask;
};

constexpr PackedPlace packedPlaceOf(std::size_t index) {
    const std::size_t group = index / kDataBytesPerGroup * kPackedGroupSize;
    const std::size_t inGroup = index % kDataBytesPerGroup;
    return {group + 1 + inGroup, group, static_cast<std::uint8_t>(1u << inGroup)};
}

// How many data bytes a packed run of this length carries: a last group cut
// short carries one byte fewer than it holds.
constexpr std::size_t unpackedSize(std::size_t packedSize) {
    const std::size_t whole = packedSize / kPackedGroupSize * kDataBytesPerGroup;
    const std::size_t rest = packedSize % kPackedGroupSize;
    return whole + (rest > 0 ? rest - 1 : 0);
}

constexpr std::size_t packedSize(std::size_t dataSize) {
    const std::size_t rest = dataSize % kDataBytesPerGroup;
    return dataSize / kDataBytesPerGroup * kPackedGroupSize + (rest > 0 ? rest + 1 : 0);
}

// The data bytes of a packed run. Bit 7 of a packed byte is not data (MIDI
// keeps it for status bytes) and is not read.
Bytes unpack(std::span<const std::uint8_t> packed);

// The packed run of the data; unpack(pack(data)) == data for any bytes.
Bytes pack(std::span<const std::uint8_t> data);

}  // namespace orbelune::model
