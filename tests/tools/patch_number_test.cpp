// SPDX-License-Identifier: MIT
#include "tools/patch_number.h"

#include <gtest/gtest.h>

namespace orbelune::tools {
namespace {

// Reads a number from the front of a text, checks its range and takes its integer part. Text
// without a number in front reads as 0, which the range check then finds too low. Exponents,
// hexadecimal and the words inf and nan are not understood: "1e2" reads as 1.
TEST(PatchNumber, ReadsTheNumberAtTheStartOfTheText) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"128", 128},  {"1", 1},    {"12.7", 12.7}, {"12abc", 12}, {" 7", 7}, {"+3", 3},
                 {"-3", -3},    {"abc", 0},  {"", 0},        {".", 0},      {".5", 0.5}, {"129", 129},
                 {"1e2", 1},    {"inf", 0},  {"nan", 0},     {"0x10", 0},   {"007", 7}};
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(patchNumberValue(text), value) << text;
}

TEST(PatchNumber, AcceptsOneTo128AndWritesTheIntegerPart) {
    EXPECT_EQ(checkPatchNumber(1), PatchNumberCheck::Accepted);
    EXPECT_EQ(checkPatchNumber(128), PatchNumberCheck::Accepted);
    EXPECT_EQ(checkPatchNumber(12.7), PatchNumberCheck::Accepted);
    // The range is checked before the fraction is dropped: 128.5 is too high although its integer
    // part is 128.
    EXPECT_EQ(checkPatchNumber(128.5), PatchNumberCheck::TooHigh);
    EXPECT_EQ(checkPatchNumber(129), PatchNumberCheck::TooHigh);
    EXPECT_EQ(checkPatchNumber(0.99), PatchNumberCheck::TooLow);
    EXPECT_EQ(checkPatchNumber(0), PatchNumberCheck::TooLow);
    EXPECT_EQ(checkPatchNumber(-4), PatchNumberCheck::TooLow);
    EXPECT_EQ(patchNumber(12.7), 12);
    EXPECT_EQ(patchNumber(128), 128);
}

}  // namespace
}  // namespace orbelune::tools
