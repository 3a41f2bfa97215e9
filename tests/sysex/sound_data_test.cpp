// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/dumps.h"
#include "sysex/sound_data.h"
#include "tools/renamer.h"

namespace orbelune::sysex {
namespace {

using testing::Bytes;

// Every bit that can be set, set: a rename that touches more than the name
// shows here.
Bytes everyBitSet() {
    Bytes record = testing::programRecord(5, 70, 3, "Full Of Ones");
    // Stops before the last byte, which ends the SysEx message. 0x7F is the largest value a data
    // byte may have, since MIDI keeps the top bit for status bytes.
    for (std::size_t at = kProgramDataStart; at < kRecordSize - 1; ++at) record[at] = 0x7F;
    return record;
}

TEST(ProgramData, NameHighBitsAreWhereThePackingPutsThem) {
    // Data is packed in groups of eight bytes, where the first holds the high bits of the seven
    // that follow. Position 265 is the seventh after 258, so its bit is 1 << 6 = 0x40; 267 is the
    // first after 266, so its bit is 0x01.
    const struct {
        std::size_t position;
        std::size_t byte;
        std::uint8_t mask;
    } cases[] = {{265, 258, 0x40}, {267, 266, 0x01}, {273, 266, 0x40}, {275, 274, 0x01},
                 {281, 274, 0x40}, {283, 282, 0x01}, {11, 10, 0x01},   {17, 10, 0x40}};
    for (const auto& c : cases) {
        const HighBit high = highBitOf(c.position, kProgramDataStart);
        EXPECT_EQ(high.byte, c.byte) << c.position;
        EXPECT_EQ(high.mask, c.mask) << c.position;
    }
    // An edit buffer: the same, two bytes earlier.
    EXPECT_EQ(highBitOf(263, kEditBufferDataStart).byte, 256u);
}

TEST(Rename, WritesTheNameAndClearsOnlyItsHighBits) {
    const Bytes record = everyBitSet();
    const Bytes renamed = tools::renamedRecord({record, false}, "Pad");
    ASSERT_EQ(renamed.size(), record.size());
    // A shorter name is filled up with spaces, so nothing of the old one stays behind it.
    for (std::size_t i = 0; i < kNamePositions.size(); ++i) {
        EXPECT_EQ(renamed[kNamePositions[i]], i < 3 ? "Pad"[i] : ' ') << i;
    }
    // 258 keeps bits 0-5 (sound), 282 keeps bits 1-6 (0x08 on a real bank).
    const std::map<std::size_t, std::uint8_t> highBitBytes{{258, 0x3F}, {266, 0x00}, {274, 0x00}, {282, 0x7E}};
    // Walks the entire record, header and end byte included, so a stray write anywhere is reported
    // with its position.
    for (std::size_t at = 0; at < record.size(); ++at) {
        const bool name = std::find(kNamePositions.begin(), kNamePositions.end(), at) != kNamePositions.end();
        if (name) continue;
        const auto high = highBitBytes.find(at);
        EXPECT_EQ(renamed[at], high == highBitBytes.end() ? record[at] : high->second) << "byte " << at;
    }
}

TEST(Rename, AnEditBufferIsRenamedTwoBytesEarlier) {
    const Bytes buffer = testing::editBuffer("Before");
    const Bytes renamed = tools::renamedRecord({buffer, true}, "After Rename");
    // The stored name is 16 characters long: the 12 given here and four spaces.
    EXPECT_EQ(programName({renamed, true}), "After Rename    ");
    EXPECT_EQ(fingerprintsOf({renamed, true}).sound, fingerprintsOf({buffer, true}).sound);
}

TEST(Rename, RefusesNamesThatCannotBeStored) {
    // One case for each reason: no characters, 17 where 16 fit, bytes above 0x7F, and a control
    // character.
    for (const std::string_view bad : {std::string_view(""), std::string_view("Seventeen letters"),
                                        std::string_view("Caf\xC3\xA9"), std::string_view("Tab\there")}) {
        EXPECT_TRUE(tools::refusalOfName(bad)) << bad;
    }
    // Exactly 16 characters still fit, and space and tilde are the two ends of printable ASCII.
    for (const std::string_view good : {"A", "Sixteen letters!", " ~{}[]|"}) EXPECT_FALSE(tools::refusalOfName(good));
}

TEST(Fingerprint, IgnoresTheNameAndNothingElse) {
    const Bytes record = everyBitSet();
    const Fingerprints original = fingerprintsOf({record, false});
    const Bytes renamed = tools::renamedRecord({record, false}, "Another Name");
    EXPECT_EQ(fingerprintsOf({renamed, false}).sound, original.sound);
    // The full fingerprint covers the name as well, so a rename has to change it.
    EXPECT_NE(fingerprintsOf({renamed, false}).full, original.full);

    // Any data bit outside the name, one at a time, changes both.
    for (std::size_t at = kProgramDataStart; at < kRecordSize - 1; ++at) {
        // Runs from 0x01 to 0x40, the seven bits a data byte can use.
        for (std::uint8_t bit = 1; bit < 0x80; bit <<= 1) {
            const HighBit high258 = highBitOf(265, kProgramDataStart);
            // Bytes 266 and 274 hold high bits of name characters only. 258 and 282 are shared
            // with the sound, so just 0x40 of the first and 0x01 of the second belong to the name.
            const bool nameBit = std::find(kNamePositions.begin(), kNamePositions.end(), at) != kNamePositions.end() ||
                                 at == 266 || at == 274 || (at == high258.byte && bit == high258.mask) ||
                                 (at == 282 && bit == 0x01);
            // A fresh copy each round keeps the difference from the original at a single bit.
            Bytes changed = record;
            changed[at] ^= bit;
            const Fingerprints prints = fingerprintsOf({changed, false});
            EXPECT_EQ(prints.sound == original.sound, nameBit) << "byte " << at << " bit " << int(bit);
            EXPECT_NE(prints.full, original.full);
        }
    }
    // The header (bank, number, channel) is not the sound.
    Bytes moved = record;
    moved[kBankOffset] = 1;
    moved[kProgramOffset] = 9;
    moved[kDeviceIdOffset] = 15;
    EXPECT_EQ(fingerprintsOf({moved, false}).full, original.full);
}

TEST(Fingerprint, AnEditBufferMatchesTheProgramItBecomes) {
    const Bytes program = testing::programRecord(0, 0, 0, "Edited Sound");
    const Bytes buffer = testing::editBuffer("Edited Sound");
    // The buffer's data starts two bytes earlier than the program's, so the prints can agree only
    // if they are taken from the data and not from fixed positions in the file.
    EXPECT_EQ(fingerprintsOf({buffer, true}).full, fingerprintsOf({program, false}).full);
}

}  // namespace
}  // namespace orbelune::sysex
