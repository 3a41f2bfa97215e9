// SPDX-License-Identifier: MIT
// UTF-8 one character at a time, read strictly: the one decoder behind the
// name rule, the tags' folding, the search of names and the JSON Orbelune
// reads back, so that no two of them take a text differently.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orbelune::model {

// The character's UTF-8 bytes added to the end of text.
void appendUtf8(std::string& text, char32_t character);

struct Utf8Character {
    char32_t value;
    std::size_t length;
};

// The character the text starts with, or nothing where it starts with no
// whole character: a byte that cannot lead, a sequence cut short, one
// written longer than it needs (C0 80 for U+0000), a surrogate (U+D800 to
// U+DFFF), or a value past U+10FFFF. Nothing for empty text too.
std::optional<Utf8Character> firstUtf8Character(std::string_view text);

// Whether the text is whole characters of UTF-8 from its start to its end.
bool isUtf8(std::string_view text);

// A control character of Unicode: C0 (U+0000 to U+001F), DEL (U+007F) or
// C1 (U+0080 to U+009F). Nothing a user types to be kept and shown is one.
constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The text as a terminal or a window may show it: each control character,
// and each byte that is no part of a character, as "?".
std::string shownText(std::string_view text);

}  // namespace orbelune::model
