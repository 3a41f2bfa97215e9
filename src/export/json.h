// SPDX-License-Identifier: MIT
// The one JSON writer: every --json report of the command line and every
// JSON file Orbelune writes goes through it, so that all of them quote,
// escape and lay out alike.
#pragma once

#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelune::exporting {

// A quoted JSON string of the text, with quotes, backslashes and control
// characters escaped. Text that is not UTF-8 (a file name may be anything)
// still gives valid JSON: each byte outside a well-formed UTF-8 character is
// written as \uDCXX, XX being the byte, which readJson reads back as it.
std::string jsonString(std::string_view text);

// Writes as it goes, so that a report on many files starts at once.
class JsonWriter {
public:
    enum class Layout {
        // Members or items separated by ", " on one line.
        Inline,
        // Each on a line of its own, indented by its depth, and the closing
        // bracket on a line of its own.
        Lines,
        // The same, but the closing bracket right after the last one.
        Items,
    };

    explicit JsonWriter(std::ostream& out, int indentPerLevel = 1);
    // Writes what is left; a value is written whole by the time it ends.
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& beginObject(Layout layout = Layout::Inline);
    JsonWriter& endObject();
    JsonWriter& beginArray(Layout layout = Layout::Inline);
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view text);
    // A program name's bytes, each the character of its value.
    JsonWriter& name(std::string_view nameBytes);
    JsonWriter& null();
    JsonWriter& boolean(bool value);
    template <std::integral Number>
    JsonWriter& number(Number value) {
        beforeValue();
        writeNumber(static_cast<long long>(value));
        return *this;
    }
    JsonWriter& number(std::size_t value) {
        beforeValue();
        writeUnsigned(value);
        return *this;
    }
    // The shortest decimal that reads back as the same double.
    JsonWriter& number(double value);
    // The value, or null.
    template <typename Value>
    JsonWriter& maybe(const std::optional<Value>& value) {
        if (!value) return null();
        if constexpr (std::is_same_v<Value, char>) return string(std::string_view(&*value, 1));
        else if constexpr (std::is_same_v<Value, std::string>) return string(*value);
        else return number(*value);
    }

private:
    struct Level {
        Layout layout;
        bool empty = true;
    };
    static constexpr std::size_t kFlushSize = 64 * 1024;
    void flush();
    void flushIfDue();
    void newLine(std::size_t depth);
    void separate();
    void beforeValue();
    void close(char bracket);
    void writeNumber(long long value);
    void writeUnsigned(unsigned long long value);

    std::ostream& out_;
    std::string buffer_;
    int indentPerLevel_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace orbelune::exporting
