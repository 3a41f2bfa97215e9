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
        const std::string written = marksFileText({marks, {}});
        const auto read = marksOfFileText(written);
        ASSERT_TRUE(read) << written << read.failure();
        ASSERT_EQ(read->marks, marks) << written;
    }
    // The draw reached both sides of the rule.
    EXPECT_GT(tags, 500U);
    EXPECT_GT(notes, 500U);
    EXPECT_GT(refused, 200U);
}

// Sets go with the marks from version 2, in order and with the names their
// sounds were put in as; a file of version 1 is read as it always was.
TEST(MarksFile, HoldsTheSetsAndReadsTheFirstVersionStill) {
    const MarksFile made{{{0x0123456789abcdef, {true, false, {"Warm"}, ""}}},
                         {{"Gig", {{0xfedcba9876543210, "Brass 1"}, {0x0123456789abcdef, "Warm Pad"}}}, {"Empty", {}}}};
    const std::string written = marksFileText(made);
    EXPECT_EQ(written,
              "{\n"
              " \"orbelune_marks\": 2,\n"
              " \"marks\": [\n"
              "  {\"sound\": \"0123456789abcdef\", \"favourite\": true, \"hidden\": false, \"tags\": [\"Warm\"], "
              "\"note\": \"\"}],\n"
              " \"sets\": [\n"
              "  {\"name\": \"Gig\", \"sounds\": [\n"
              "    {\"sound\": \"fedcba9876543210\", \"name\": \"Brass 1\"},\n"
              "    {\"sound\": \"0123456789abcdef\", \"name\": \"Warm Pad\"}]},\n"
              "  {\"name\": \"Empty\", \"sounds\": []}]\n"
              "}\n");
    const auto read = marksOfFileText(written);
    ASSERT_TRUE(read) << read.failure();
    EXPECT_EQ(*read, made);

    const auto first = marksOfFileText(
        "{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"0123456789abcdef\", \"note\": \"old\"}]}");
    ASSERT_TRUE(first) << first.failure();
    EXPECT_EQ(*first, (MarksFile{{{0x0123456789abcdef, {false, false, {}, "old"}}}, {}}));
    // A copy of a library that holds nothing is read as nothing.
    const auto nothing = marksOfFileText("{\"orbelune_marks\": 2, \"marks\": [], \"sets\": []}");
    ASSERT_TRUE(nothing) << nothing.failure();
    EXPECT_EQ(*nothing, MarksFile{});
}

TEST(MarksFile, RefusesASetNoLibraryCouldHold) {
    const std::string sound = "{\"sound\": \"0123456789abcdef\", \"name\": \"Warm Pad\"}";
    std::string full;
    for (std::size_t k = 0; k <= Library::kSetSize; ++k) full += (k ? ", " : "") + sound;
    const struct {
        std::string sets;
        const char* why;
    } cases[] = {
        {"", "no list of sets"},
        {", \"sets\": {}", "no list of sets"},
        {", \"sets\": [{\"sounds\": []}]", "set 1: no name"},
        {", \"sets\": [{\"name\": \"a\\tb\", \"sounds\": []}]", "set 1: a set's name holds no control character"},
        {", \"sets\": [{\"name\": \"Gig\"}]", "set 1: no list of sounds"},
        {", \"sets\": [{\"name\": \"Gig\", \"sounds\": []}, {\"name\": \"Gig\", \"sounds\": []}]",
         "set 2: a second set of the same name"},
        {", \"sets\": [{\"name\": \"Gig\", \"sounds\": [" + full + "]}]", "set 1: more than 128 sounds"},
        {", \"sets\": [{\"name\": \"Gig\", \"sounds\": [" + sound + ", {\"sound\": \"12\", \"name\": \"x\"}]}]",
         "set 1: sound 2: no sound of 16 hex digits"},
        {", \"sets\": [{\"name\": \"Gig\", \"sounds\": [{\"sound\": \"0123456789abcdef\"}]}]",
         "set 1: sound 1: no name"},
        {", \"sets\": [{\"name\": \"Gig\", \"sounds\": [{\"sound\": \"0123456789abcdef\", \"name\": \"\\u001b\"}]}]",
         "set 1: sound 1: the name is not UTF-8 text without control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto read = marksOfFileText("{\"orbelune_marks\": 2, \"marks\": []" + c.sets + "}");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.failure(), c.why);
    }
}

}  // namespace
}  // namespace orbelune::library
