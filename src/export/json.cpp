// SPDX-License-Identifier: MIT
#include "export/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "model/name_text.h"
#include "model/utf8.h"

namespace orbelune::exporting {
namespace {

// "\\u" and four lowercase hex digits.
std::array<char, 6> escapeOf(unsigned value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return {'\\', 'u', kDigits[(value >> 12) & 0xF], kDigits[(value >> 8) & 0xF], kDigits[(value >> 4) & 0xF],
            kDigits[value & 0xF]};
}

// Writes the quoted text through put(const char*, std::size_t), in runs:
// a name or a path is mostly characters that need no escape.
template <typename Put>
void writeQuoted(std::string_view text, Put&& put) {
    put("\"", 1);
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size()) {
            const auto value = static_cast<unsigned char>(text[plain]);
            if (value < 0x20 || value >= 0x80 || value == '"' || value == '\\') break;
            ++plain;
        }
        put(text.data(), plain);
        text.remove_prefix(plain);
        if (text.empty()) break;

        const char c = text.front();
        const auto value = static_cast<unsigned char>(c);
        std::size_t used = 1;
        switch (c) {
            case '"': put("\\\"", 2); break;
            case '\\': put("\\\\", 2); break;
            case '\n': put("\\n", 2); break;
            case '\r': put("\\r", 2); break;
            case '\t': put("\\t", 2); break;
            default:
                if (value < 0x20) {
                    put(escapeOf(value).data(), 6);
                } else if (const std::optional<model::Utf8Character> character = model::firstUtf8Character(text)) {
                    used = character->length;
                    put(text.data(), used);
                } else {
                    // A byte that is no part of UTF-8 text, as file names
                    // may hold: the lone surrogate U+DC80..U+DCFF stands for
                    // it, as Python's "surrogateescape" reads it back.
                    put(escapeOf(0xDC00 + value).data(), 6);
                    used = 1;
                }
        }
        text.remove_prefix(used);
    }
    put("\"", 1);
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string quoted;
    writeQuoted(text, [&quoted](const char* part, std::size_t size) { quoted.append(part, size); });
    return quoted;
}

JsonWriter::JsonWriter(std::ostream& out, int indentPerLevel) : out_(out), indentPerLevel_(indentPerLevel) {}

JsonWriter::~JsonWriter() { flush(); }

void JsonWriter::flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

// A stream's every write takes its lock and sentry: a report of thousands of
// files is kept in a buffer and written in runs, and whole once a value ends.
void JsonWriter::flushIfDue() {
    if (levels_.empty() || buffer_.size() >= kFlushSize) flush();
}

void JsonWriter::newLine(std::size_t depth) {
    // Written from a row of spaces: a report on thousands of files indents
    // at every member.
    static constexpr char kSpaces[] = "                                ";
    buffer_ += '\n';
    std::size_t left = depth * static_cast<std::size_t>(indentPerLevel_);
    while (left > 0) {
        const std::size_t run = std::min(left, sizeof kSpaces - 1);
        buffer_.append(kSpaces, run);
        left -= run;
    }
}

void JsonWriter::separate() {
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) buffer_ += ',';
    if (level.layout != Layout::Inline) {
        newLine(levels_.size());
    } else if (!level.empty) {
        buffer_ += ' ';
    }
    level.empty = false;
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    separate();
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    writeQuoted(name, [this](const char* part, std::size_t size) { buffer_.append(part, size); });
    buffer_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginObject(Layout layout) {
    beforeValue();
    buffer_ += '{';
    levels_.push_back({layout});
    return *this;
}

JsonWriter& JsonWriter::beginArray(Layout layout) {
    beforeValue();
    buffer_ += '[';
    levels_.push_back({layout});
    return *this;
}

void JsonWriter::close(char bracket) {
    const Level level = levels_.back();
    levels_.pop_back();
    if (level.layout == Layout::Lines && !level.empty) newLine(levels_.size());
    buffer_ += bracket;
    flushIfDue();
}

JsonWriter& JsonWriter::endObject() {
    close('}');
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    close(']');
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    beforeValue();
    writeQuoted(text, [this](const char* part, std::size_t size) { buffer_.append(part, size); });
    flushIfDue();
    return *this;
}

JsonWriter& JsonWriter::name(std::string_view nameBytes) { return string(model::NameUtf8(nameBytes).view()); }

JsonWriter& JsonWriter::null() {
    beforeValue();
    buffer_ += "null";
    flushIfDue();
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    buffer_ += value ? "true" : "false";
    flushIfDue();
    return *this;
}

JsonWriter& JsonWriter::number(double value) {
    beforeValue();
    // JSON has no infinities or NaN.
    if (!std::isfinite(value)) {
        buffer_ += "null";
    } else {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        buffer_.append(text, written.ptr);
    }
    flushIfDue();
    return *this;
}

void JsonWriter::writeNumber(long long value) {
    buffer_ += std::to_string(value);
    flushIfDue();
}

void JsonWriter::writeUnsigned(unsigned long long value) {
    buffer_ += std::to_string(value);
    flushIfDue();
}

}  // namespace orbelune::exporting
