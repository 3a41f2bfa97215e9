// SPDX-License-Identifier: MIT
#include "model/packing.h"

#include <gtest/gtest.h>

namespace orbelune::model {
namespace {

TEST(Packing, SizesFollowGroupsOfEight) {
    const struct {
        std::size_t packed;
        std::size_t data;
    } cases[] = {{0, 0}, {2, 1}, {8, 7}, {9, 7}, {10, 8}, {278, 243}, {280, 245}};
    for (const auto& c : cases) {
        EXPECT_EQ(unpackedSize(c.packed), c.data) << c.packed;
        // A lone high-bit byte carries nothing, so sizes go back except there.
        if (c.packed % 8 != 1) {
            EXPECT_EQ(packedSize(c.data), c.packed) << c.data;
        }
    }
}

TEST(Packing, TheGroupsFirstByteCarriesBitSevenOfEach) {
    const Bytes data{0x80, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x81, 0x7F};
    const Bytes packed = pack(data);
    EXPECT_EQ(packed, (Bytes{0x45, 0x00, 0x01, 0x7F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x7F}));
    EXPECT_EQ(unpack(packed), data);
}

// Every byte value at every place of a whole group and of a group cut short.
TEST(Packing, UnpackThenPackKeepsEveryBit) {
    for (const std::size_t length : {std::size_t{7}, std::size_t{10}, std::size_t{245}}) {
        for (std::size_t at = 0; at < length; at += (length > 20 ? 37 : 1)) {
            for (int value = 0; value < 256; ++value) {
                Bytes data(length, 0x55);
                data[at] = static_cast<std::uint8_t>(value);
                ASSERT_EQ(unpack(pack(data)), data) << "length " << length << " byte " << at << " value " << value;
            }
        }
    }
    // And a packed run of 7-bit bytes, as the synth sends them, comes back whole.
    Bytes packed(280);
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<std::uint8_t>((i * 37) & 0x7F);
    EXPECT_EQ(pack(unpack(packed)), packed);
}

}  // namespace
}  // namespace orbelune::model
