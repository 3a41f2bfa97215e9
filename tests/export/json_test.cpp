// SPDX-License-Identifier: MIT
#include "export/json.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace orbelune::exporting {
namespace {

using Layout = JsonWriter::Layout;

// Drives the JSON writer through chained calls and compares the whole output, so blanks and line
// ends count as much as values. Each case in the table gets a fresh stream and writer, because a
// writer keeps adding to the stream it was given. The layout is chosen per container when it is
// opened, and an empty container stays on one line even when lines were asked for. The other tests
// cover escaping and the indent step, which is one space unless given.
TEST(JsonWriter, LaysOutEachContainerAsAsked) {
    const struct {
        const char* what;
        std::function<void(JsonWriter&)> write;
        const char* expected;
    } cases[] = {
        {"inline object",
         [](JsonWriter& j) { j.beginObject().key("a").number(1).key("b").string("x").endObject(); },
         R"({"a": 1, "b": "x"})"},
        {"empty containers", [](JsonWriter& j) { j.beginArray(Layout::Lines).beginObject(Layout::Lines).endObject().endArray(); },
         "[\n {}\n]"},
        {"lines in lines",
         [](JsonWriter& j) {
             j.beginArray(Layout::Lines).beginObject(Layout::Lines).key("k").null().endObject().number(2).endArray();
         },
         "[\n {\n  \"k\": null\n },\n 2\n]"},
        {"items close after the last",
         [](JsonWriter& j) { j.beginObject().key("p").beginArray(Layout::Items).number(1).number(2).endArray().endObject(); },
         "{\"p\": [\n  1,\n  2]}"},
        {"optional values",
         [](JsonWriter& j) {
             // The type inside the optional decides the form: a char becomes a string, an int a
             // number, and an empty optional null.
             j.beginArray().maybe(std::optional<char>('C')).maybe(std::optional<int>()).maybe(std::optional<int>(5));
             j.boolean(true).endArray();
         },
         R"(["C", null, 5, true])"},
        {"a byte is a number, not a character",
         [](JsonWriter& j) { j.number(std::uint8_t{7}); }, "7"},
        {"decimals as short as read back exactly",
         [](JsonWriter& j) { j.beginArray().number(0.0).number(0.1).number(0.2 / 105).number(1.0).endArray(); },
         "[0, 0.1, 0.0019047619047619048, 1]"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        JsonWriter json(out);
        c.write(json);
        EXPECT_EQ(out.str(), c.expected) << c.what;
    }
}

TEST(JsonWriter, EscapesTextAndKeepsBytesThatAreNotUtf8) {
    std::ostringstream out;
    JsonWriter(out).beginArray().string("a\"b\\c\n\x01").string("caf\xC3\xA9").string("caf\xE9").name("Caf\xE9").endArray();
    EXPECT_EQ(out.str(), "[\"a\\\"b\\\\c\\n\\u0001\", \"caf\xC3\xA9\", \"caf\\udce9\", \"Caf\xC3\xA9\"]");
}

TEST(JsonWriter, IndentsByTheStepAsked) {
    std::ostringstream out;
    JsonWriter(out, 2).beginArray(Layout::Lines).beginObject(Layout::Lines).key("a").number(1).endObject().endArray();
    // The step applies once per level: two spaces before the inner object, four before its key.
    EXPECT_EQ(out.str(), "[\n  {\n    \"a\": 1\n  }\n]");
}

}  // namespace
}  // namespace orbelune::exporting
