// SPDX-License-Identifier: MIT
#include "sysex/name_text.h"

#include <gtest/gtest.h>

namespace orbelune::sysex {
namespace {

// Pins nameToUtf8 to Latin-1 decoding: byte 0xE9 becomes U+00E9, which takes two bytes in UTF-8,
// and plain ASCII stays unchanged.
TEST(NameText, EachByteBecomesTheCharacterOfTheSameValue) {
    EXPECT_EQ(nameToUtf8("Brass Set 1"), "Brass Set 1");
    EXPECT_EQ(nameToUtf8("Caf\xE9"), "Caf\u00E9");
    EXPECT_EQ(nameToUtf8("\x80\xFF"), "\u0080\u00FF");
    EXPECT_EQ(nameToUtf8(""), "");
}

}  // namespace
}  // namespace orbelune::sysex
