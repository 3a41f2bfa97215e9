// SPDX-License-Identifier: MIT
// Whatever marks the library may hold, the file written of them reads back
// as the same marks.
#include "library/marks_file.h"

#include <gtest/gtest.h>

#include <random>

#include "model/utf8.h"
#include "support/shown_marks.h"

namespace orbelune::library {
namespace {

// A text of up to most characters drawn from every range a user may type,
// and now and then a control character or bytes of no character, for the
// rule to refuse.
std::string drawnText(std::mt19937& draw, std::size_t most) {
    static constexpr char32_t kFirsts[] = {0x20, 0xA0, 0x100, 0x370, 0x400, 0x2028, 0xE000, 0x1F300};
    static constexpr char32_t kSpans[] = {0x5F, 0x60, 0x80, 0x90, 0x100, 2, 0x100, 0x100};
    static constexpr const char* kAwkward[] = {"\"", "\\", " / ", "\\u00e9", "/"};
    static constexpr const char* kRefused[] = {"\xE9", "\xC1\x81", "\xED\xA0\x80", "\xE2\x82", "\x80",
                                               "\xF4\x90\x80\x80", "\n", "\x1B", "\x7F", "\xC2\x85"};
    std::string text;
    const std::size_t characters = draw() % (most + 1);
    for (std::size_t k = 0; k < characters; ++k) {
        if (draw() % 30 == 0) {
            text += kRefused[draw() % std::size(kRefused)];
        } else if (draw() % 10 == 0) {
            // What a writer must escape, or a merge reads as a joint.
            text += kAwkward[draw() % std::size(kAwkward)];
        } else {
            const std::size_t range = draw() % std::size(kFirsts);
            model::appendUtf8(text, kFirsts[range] + draw() % kSpans[range]);
        }
    }
    return text;
}

TEST(MarksFile, ReadsBackEveryMarkTheRuleLetsIn) {
    std::mt19937 draw(45);
    std::size_t refused = 0;
    std::size_t tags = 0;
    std::size_t notes = 0;
    for (int round = 0; round < 300; ++round) {
        MarksBySound marks;
        const std::size_t sounds = 1 + draw() % 8;
        for (std::size_t s = 0; s < sounds; ++s) {
            SoundMarks m;
            m.favourite = draw() % 2 == 0;
            m.hidden = draw() % 3 == 0;
            for (std::size_t t = draw() % 4; t > 0; --t) {
                std::string tag = drawnText(draw, 8);
                if (refusalOfTag(tag)) {
                    ++refused;
                    continue;
                }
                m.tags.push_back(std::move(tag));
                ++tags;
            }
            std::string note = drawnText(draw, 30);
            if (refusalOfNote(note)) {
                ++refused;
            } else {
                notes += note.empty() ? 0 : 1;
                m.note = std::move(note);
            }
            marks.emplace_back((std::uint64_t{draw()} << 32) | draw(), std::move(m));
        }
        const std::string written = marksFileText(marks);
        const auto read = marksOfFileText(written);
        ASSERT_TRUE(read) << written << read.failure();
        ASSERT_EQ(*read, marks) << written;
    }
    // The draw reached both sides of the rule.
    EXPECT_GT(tags, 500U);
    EXPECT_GT(notes, 500U);
    EXPECT_GT(refused, 200U);
}

}  // namespace
}  // namespace orbelune::library
