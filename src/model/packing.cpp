// SPDX-License-Identifier: MIT
#include "model/packing.h"

namespace orbelune::model {

// Turns packed 7-bit runs into full data bytes and back, both ways taking each byte's place from
// packedPlaceOf so that they stay inverses. Pack relies on its output starting as zeros, since it
// only sets top bits: data byte 0x85 at index 1 becomes 0x05 at packed byte 2 and mask 0x02 in
// byte 0.
Bytes unpack(std::span<const std::uint8_t> packed) {
    Bytes data(unpackedSize(packed.size()));
    for (std::size_t i = 0; i < data.size(); ++i) {
        const PackedPlace place = packedPlaceOf(i);
        const bool high = (packed[place.highByte] & place.highMask) != 0;
        data[i] = static_cast<std::uint8_t>((packed[place.low] & 0x7F) | (high ? 0x80 : 0x00));
    }
    return data;
}

Bytes pack(std::span<const std::uint8_t> data) {
    Bytes packed(packedSize(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i) {
        const PackedPlace place = packedPlaceOf(i);
        packed[place.low] = static_cast<std::uint8_t>(data[i] & 0x7F);
        if ((data[i] & 0x80) != 0) packed[place.highByte] = static_cast<std::uint8_t>(packed[place.highByte] | place.highMask);
    }
    return packed;
}

}  // namespace orbelune::model
