// SPDX-License-Identifier: MIT
#include "model/dump_layout.h"

#include <gtest/gtest.h>

namespace orbelune::model {
namespace {

// Checks the arithmetic of a bank dump: letters for bank bytes, numbers shown from one but stored
// from zero, and where records and their fields begin.
TEST(BankLetters, MapOneToOneOntoBytesZeroToSeven) {
    const std::string_view letters = "ABCDEFGH";
    for (std::uint8_t byte = 0; byte < 8; ++byte) {
        EXPECT_EQ(bankLetter(byte), letters[byte]);
        EXPECT_EQ(bankByteForLetter(letters.substr(byte, 1)), byte);
    }
}

TEST(BankLetters, BytesAboveSevenAndOtherTextHaveNoCounterpart) {
    EXPECT_EQ(bankLetter(8), std::nullopt);
    EXPECT_EQ(bankLetter(0x7F), std::nullopt);
    EXPECT_EQ(bankByteForLetter("I"), std::nullopt);
    // Letters match in upper case only, and the text must be exactly one letter long.
    EXPECT_EQ(bankByteForLetter("a"), std::nullopt);
    EXPECT_EQ(bankByteForLetter(""), std::nullopt);
    EXPECT_EQ(bankByteForLetter("AB"), std::nullopt);
}

TEST(ProgramNumbersAndChannels, AreShownFromOneAndStoredFromZero) {
    EXPECT_EQ(shownProgramNumber(0), 1);
    EXPECT_EQ(shownProgramNumber(127), 128);
    EXPECT_EQ(programByteForNumber(1), 0);
    EXPECT_EQ(programByteForNumber(128), 127);
    EXPECT_EQ(deviceByteForChannel(1), 0);
    EXPECT_EQ(deviceByteForChannel(16), 15);
}

// Records of 291 bytes lie end to end, so record 127 starts at 127 * 291 = 36957. A field adds its
// offset inside the record: the bank byte is at 36957 + 8 = 36965.
TEST(RecordOffsets, OfAFullBank) {
    EXPECT_EQ(recordStart(1), 291u);
    EXPECT_EQ(recordStart(127), 36957u);
    EXPECT_EQ(recordField(127, kBankOffset), 36965u);
    EXPECT_EQ(recordField(127, kDeviceIdOffset), 36962u);
    EXPECT_EQ(recordCount(kFullBankSize), 128u);
    EXPECT_EQ(recordCount(582), 2u);
    EXPECT_EQ(recordCount(3195), 11u);  // ten whole records and a short one
    EXPECT_EQ(recordCount(0), 0u);
}

}  // namespace
}  // namespace orbelune::model
