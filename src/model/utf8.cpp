// SPDX-License-Identifier: MIT
#include "model/utf8.h"

namespace orbelune::model {

// Writes one code point as UTF-8 and reads text back one character at a time. The whole-text check
// and the display text both loop over the strict reader and drop from the front as many bytes as
// it reports, so they agree on what a character is. The check stops at the first failure, while
// the display puts "?" and goes on. The writer checks nothing: a surrogate goes in as three bytes
// that the reader refuses.
void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // The shift binds before the or: U+00E9 gives C0 | 3 = C3, then 80 | 29 = A9.
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<Utf8Character> firstUtf8Character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // char may be signed; as unsigned char, C3 is 195 and not a negative number.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return Utf8Character{lead, 1};
    // Each length has a least value: below it, the character fits in fewer
    // bytes and is written too long. C0, C1 and F5 to FF lead nothing.
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads up to byte length - 1.
    if (text.size() < length) return std::nullopt;
    // Keeps the lead's value bits: 1F, 0F or 07 for 2, 3 or 4 bytes. E2 82 AC starts as 2, becomes
    // 82, then 20AC.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // The lead alone cannot rule these out: E0 80 80 gives 0, ED A0 80 gives D800, F4 90 80 80
    // gives 110000.
    if (c < least || c > 0x10FFFF || surrogate) return std::nullopt;
    return Utf8Character{c, length};
}

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::optional<Utf8Character> character = firstUtf8Character(text);
        if (!character) return false;
        text.remove_prefix(character->length);
    }
    return true;
}

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::optional<Utf8Character> character = firstUtf8Character(text);
        const std::size_t length = character ? character->length : 1;
        if (!character || isControl(character->value)) {
            shown += '?';
        } else {
            shown.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace orbelune::model
