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

}  // namespace
}  // namespace orbelune::model
