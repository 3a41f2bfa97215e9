// SPDX-License-Identifier: MIT
#include "export/json_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "export/json.h"

namespace orbelune::exporting {
namespace {

using Kind = JsonValue::Kind;

// Checks the JSON reader against the writer, against hand-written texts and against random bytes.
// A read gives either a value or a failure message, so the tests assert which one they hold before
// using it. Failures are compared word for word, including the byte position, which counts from 1.
// The nesting tests tie the limit to kDeepest, and the last test shows that bytes which are not
// UTF-8 survive a write and a read.
TEST(JsonReader, ReadsWhatTheWriterWrites) {
    std::ostringstream written;
    {
        JsonWriter json(written, 2);
        json.beginObject(JsonWriter::Layout::Lines).key("n").number(-12).key("d").number(0.0019047619047619048);
        json.key("s").string("tab\there \"quoted\" \\ caf\u00E9 \u20AC").key("b").boolean(true).key("z").null();
        json.key("a").beginArray().number(1).beginArray().endArray().beginObject().endObject().endArray().endObject();
    }
    const auto read = readJson(written.str());
    ASSERT_TRUE(read) << read.failure();
    EXPECT_EQ(read->member("n")->number, -12);
    EXPECT_EQ(read->member("d")->number, 0.0019047619047619048);
    EXPECT_EQ(read->member("s")->text, "tab\there \"quoted\" \\ caf\u00E9 \u20AC");
    EXPECT_TRUE(read->member("b")->boolean);
    EXPECT_EQ(read->member("z")->kind, Kind::Null);
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(read->member("a")->items.size(), 3U);
    EXPECT_EQ(read->member("a")->items[1].kind, Kind::Array);
    EXPECT_EQ(read->member("a")->items[2].kind, Kind::Object);
    // An absent key gives a null pointer, whereas "z" above is found and holds a value of kind
    // Null.
    EXPECT_EQ(read->member("missing"), nullptr);
}

TEST(JsonReader, TakesEscapesAsJsonMeansThem) {
    // The raw string hands the backslashes to the reader untouched. The pair d83c, dfb9 joins into
    // one character: 0x10000 + 0x3C * 0x400 + 0x3B9 = 0x1F3B9.
    const auto read = readJson(R"(["\u00e9\u20AC\ud83c\udfb9", "\/\b\f\n\r", false, 1e2, 2.5E-1, 0])");
    ASSERT_TRUE(read) << read.failure();
    EXPECT_EQ(read->items[0].text, "\u00E9\u20AC\U0001F3B9");
    EXPECT_EQ(read->items[1].text, "/\b\f\n\r");
    EXPECT_FALSE(read->items[2].boolean);
    EXPECT_EQ(read->items[3].number, 100);
    EXPECT_EQ(read->items[4].number, 0.25);
    EXPECT_EQ(read->items[5].number, 0);
}

// A position can lie one past the end, as for the five bytes of an unclosed "open, which fail at
// byte 6. A lone surrogate is reported after its escape, at byte 8. A repeated key is refused only
// within one object: the inner "a" passes, and the outer second one fails at its opening quote,
// byte 25.
TEST(JsonReader, SaysWhereATextIsNotJson) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "at byte 1: a value was expected"},
        {"{\"a\" 1}", "at byte 6: \":\" was expected"},
        {"[1 2]", "at byte 4: \",\" or \"]\" was expected"},
        {"[1,]", "at byte 4: not a value"},
        {"\"open", "at byte 6: the string does not end"},
        {"\"a\tb\"", "at byte 3: a control character in a string"},
        {"\"\\x\"", "at byte 2: an unknown escape"},
        {"\"\\ud83c\"", "at byte 8: a lone surrogate"},
        {"\"\\u12\"", "at byte 4: four hex digits were expected"},
        {"01", "at byte 1: not a value"},
        {"1.", "at byte 3: digits were expected after \".\""},
        {"tru", "at byte 1: not a value"},
        {"{} x", "at byte 4: more after the value"},
        {"{\"a\":1,}", "at byte 8: a key was expected"},
        {"\"caf\xE9\"", "at byte 5: a byte that is not UTF-8"},
        {"\"\xC1\x81\"", "at byte 2: a byte that is not UTF-8"},
        {"\"\xED\xA0\x80\"", "at byte 2: a byte that is not UTF-8"},
        {"\"\\udc41\"", "at byte 8: a lone surrogate"},
        {"{\"a\": 1, \"b\": {\"a\": 2}, \"a\": 3}", "at byte 25: a key given twice"},
    };
    for (const auto& c : cases) {
        const auto read = readJson(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.failure(), c.why) << c.text;
    }
    // However deep a text nests, the reader's stack does not.
    EXPECT_EQ(readJson(std::string(100000, '[')).failure(), "at byte 65: nested too deep");
}

TEST(JsonReader, NestsArraysAndObjectsAsDeepAsSaidAndNoDeeper) {
    // Even levels open arrays and odd ones objects, closed in reverse order: three levels around 1
    // give [{"k": [1]}].
    const auto nested = [](int levels, const std::string& inside) {
        std::string text;
        for (int k = 0; k < levels; ++k) text += k % 2 ? "{\"k\": " : "[";
        text += inside;
        for (int k = levels - 1; k >= 0; --k) text += k % 2 ? "}" : "]";
        return text;
    };
    // The empty array inside counts as a level of its own, so this reaches the limit exactly; the
    // plain number below adds none.
    EXPECT_TRUE(readJson(nested(kDeepest - 1, "[]")));
    EXPECT_TRUE(readJson(nested(kDeepest, "1")));
    // An array and an object together open with 7 bytes, so 64 levels take 32 * 7 = 224 bytes and
    // the bracket one too deep is byte 225.
    EXPECT_EQ(readJson(nested(kDeepest + 1, "")).failure(), "at byte 225: nested too deep");
    EXPECT_EQ(readJson(nested(kDeepest, "[]")).failure(), "at byte 225: nested too deep");
}

// Any bytes at all: a text written, then read, is the same bytes.
TEST(JsonReader, ReadsBackEveryTextTheWriterWrites) {
    EXPECT_EQ(jsonString("caf\xE9"), "\"caf\\udce9\"");
    // The fixed seed makes every run draw the same texts, so the count checked at the end does not
    // vary. Lengths run from 0 to 23, which includes the empty text.
    std::mt19937 draw(45);
    std::size_t escaped = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text(draw() % 24, '\0');
        for (char& c : text) c = static_cast<char>(draw() % 256);
        const std::string written = jsonString(text);
        if (written.find("\\udc") != std::string::npos) ++escaped;
        const auto read = readJson(written);
        ASSERT_TRUE(read) << written << ": " << read.failure();
        ASSERT_EQ(read->text, text) << written;
    }
    // Makes sure that more than half of the rounds really used the escape for bytes that are not
    // UTF-8.
    EXPECT_GT(escaped, 1000U);
}

}  // namespace
}  // namespace orbelune::exporting
