// SPDX-License-Identifier: MIT
#include "cli/json.h"

#include <array>
#include <cstdio>

namespace orbelune::cli {
namespace {

void appendEscape(std::string& quoted, unsigned value) {
    std::array<char, 7> escaped{};
    std::snprintf(escaped.data(), escaped.size(), "\\u%04x", value);
    quoted += escaped.data();
}

// The length of the well-formed UTF-8 character at the start of text, or 0.
std::size_t utf8CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte without a test, so text must not be empty; jsonString calls this inside
    // its loop, where that holds.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned value = 0;
    // 0xC0 and 0xC1 are left out because they could only begin an overlong form of an ASCII
    // character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9,
        // the character U+00E9.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The minimum turns away overlong forms: E0 80 80 decodes to 0, below 0x800. ED A0 80 decodes
    // to 0xD800, a surrogate, and is turned away too.
    return value < minimum || value > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        const char c = text.front();
        const auto value = static_cast<unsigned char>(c);
        // The bytes this turn takes from text. It must be at least 1 when the turn ends, or the
        // loop would never finish.
        std::size_t used = 1;
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            default:
                if (value < 0x20) {
                    appendEscape(quoted, value);
                } else if (value < 0x80) {
                    quoted += c;
                } else if ((used = utf8CharacterLength(text)) != 0) {
                    quoted.append(text.substr(0, used));
                } else {
                    // A byte that is no part of UTF-8 text, as file names
                    // may hold: the lone surrogate U+DC80..U+DCFF stands for
                    // it, as Python's "surrogateescape" reads it back.
                    appendEscape(quoted, 0xDC00 + value);
                    used = 1;
                }
        }
        text.remove_prefix(used);
    }
    quoted += '"';
    return quoted;
}

}  // namespace orbelune::cli
