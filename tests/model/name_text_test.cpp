// SPDX-License-Identifier: MIT
#include "model/name_text.h"

#include <gtest/gtest.h>

namespace orbelune::model {
namespace {

// Checks that nameToUtf8 reads each byte as the code point of equal value, so byte E9 becomes
// U+00E9 in UTF-8.
TEST(NameText, EachByteBecomesTheCharacterOfTheSameValue) {
    EXPECT_EQ(nameToUtf8("Brass Set 1"), "Brass Set 1");
    EXPECT_EQ(nameToUtf8("Caf\xE9"), "Caf\u00E9");
    EXPECT_EQ(nameToUtf8("\x80\xFF"), "\u0080\u00FF");
    EXPECT_EQ(nameToUtf8(""), "");
}

TEST(NameText, TheTextOfANameGivesItsBytesBack) {
    // Every byte there and back.
    std::string everyByte;
    for (int value = 0; value < 256; ++value) everyByte += static_cast<char>(value);
    EXPECT_EQ(nameFromUtf8(nameToUtf8(everyByte)), everyByte);
    // What no name byte gives: a character past U+00FF, and bytes that are not UTF-8.
    EXPECT_EQ(nameFromUtf8("Pad \u20AC1"), "Pad ?1");
    EXPECT_EQ(nameFromUtf8("a\xC3"), "a?");
    EXPECT_EQ(nameFromUtf8("\xA9" "b"), "?b");
}

}  // namespace
}  // namespace orbelune::model
