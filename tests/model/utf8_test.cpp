// SPDX-License-Identifier: MIT
#include "model/utf8.h"

#include <gtest/gtest.h>

namespace orbelune::model {
namespace {

// Runs a table of byte sequences through firstUtf8Character and isUtf8, then checks what shownText
// makes of control characters and malformed bytes. A length of 0 marks text that must be refused;
// the other rows give the code point and the number of bytes it took. Text with nothing to replace
// must come back byte for byte.
TEST(Utf8, ReadsOnlyWholeCharactersInTheirShortestForm) {
    // Literals such as "\xC3" "A" are split because a hex escape takes in every hex digit after
    // it.
    const struct {
        const char* what;
        std::string_view text;
        char32_t value;  // 0 for no character
        std::size_t length;
    } cases[] = {
        {"ASCII", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x8E\xB9", 0x1F3B9, 4},
        {"the last character", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"only the first character", "\xC3\xA9" "b", 0xE9, 2},
        {"A written in two bytes", "\xC1\x81", 0, 0},
        {"NUL written in two bytes", "\xC0\x80", 0, 0},
        {"a three-byte form of U+007F", "\xE0\x81\xBF", 0, 0},
        {"a four-byte form of the euro sign", "\xF0\x82\x82\xAC", 0, 0},
        {"a high surrogate", "\xED\xA0\x80", 0, 0},
        {"a low surrogate", "\xED\xB3\xA9", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"a byte no character starts with", "\xF8\x88\x80\x80\x80", 0, 0},
        {"a continuation byte alone", "\x80", 0, 0},
        {"a Latin-1 byte", "\xE9t\xE9", 0, 0},
        {"cut short", "\xE2\x82", 0, 0},
        {"a lead, then no continuation", "\xC3" "A", 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Utf8Character> read = firstUtf8Character(c.text);
        if (c.length == 0) {
            EXPECT_FALSE(read);
            // An empty text has no first character, yet it is valid UTF-8, so the two functions
            // differ there.
            if (!c.text.empty()) {
                EXPECT_FALSE(isUtf8(c.text));
            }
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(read->value, c.value);
        EXPECT_EQ(read->length, c.length);
    }
    EXPECT_TRUE(isUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9"));
    EXPECT_TRUE(isUtf8(""));
    EXPECT_FALSE(isUtf8("caf\xC3\xA9 \xE9"));
}

TEST(Utf8, ShowsWhatATerminalWouldActOnAsAQuestionMark) {
    EXPECT_EQ(shownText("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(shownText("a\x1B[31mb\nc\x7F"), "a?[31mb?c?");
    // C2 85 is one valid character, U+0085, so its two bytes give one question mark.
    EXPECT_EQ(shownText("next\xC2\x85line"), "next?line");
    EXPECT_EQ(shownText("caf\xE9"), "caf?");
    // Malformed bytes are replaced one by one: C1 and 81 give two marks, and the b after them
    // survives.
    EXPECT_EQ(shownText("\xC1\x81" "b"), "??b");
    EXPECT_EQ(shownText("\xE2\x82"), "??");
}

}  // namespace
}  // namespace orbelune::model
