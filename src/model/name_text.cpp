// SPDX-License-Identifier: MIT
#include "model/name_text.h"

#include <algorithm>
#include <optional>

#include "model/utf8.h"

namespace orbelune::model {
namespace {

// The UTF-8 form of one byte's character, at out; gives the end.
char* putUtf8(char* out, unsigned char value) {
    if (value < 0x80) {
        *out++ = static_cast<char>(value);
    } else {
        *out++ = static_cast<char>(0xC0 | (value >> 6));
        *out++ = static_cast<char>(0x80 | (value & 0x3F));
    }
    return out;
}

// Each byte's character in UTF-8 at the end of text, as shown(byte) gives
// it: two bytes at most for each, written in one pass.
template <typename Shown>
void appendByteCharacters(std::string& text, std::string_view nameBytes, Shown&& shown) {
    // Most names are printable ASCII, shown as they are.
    if (std::all_of(nameBytes.begin(), nameBytes.end(), [&shown](char c) {
            const auto value = static_cast<unsigned char>(c);
            return value < 0x80 && shown(value) == value;
        })) {
        text.append(nameBytes);
        return;
    }
    const std::size_t start = text.size();
    text.resize(start + 2 * nameBytes.size());
    char* out = text.data() + start;
    for (const char c : nameBytes) out = putUtf8(out, shown(static_cast<unsigned char>(c)));
    text.resize(static_cast<std::size_t>(out - text.data()));
}

}  // namespace

std::string nameOfCharacters(std::span<const std::uint8_t> characters) {
    std::string name;
    for (const std::uint8_t c : characters) {
        // A NUL is dropped wherever it stands, not only at the end, so the characters after it
        // move up.
        if (!isNamePadding(c)) name += static_cast<char>(c);
    }
    return name;
}

std::string shownName(std::string_view nameBytes) {
    std::string shown;
    shown.reserve(nameBytes.size());
    appendShownName(shown, nameBytes);
    return shown;
}

void appendShownName(std::string& text, std::string_view nameBytes) {
    appendByteCharacters(text, nameBytes, [](unsigned char value) {
        return isControlCharacter(value) ? static_cast<unsigned char>(kNameReplacement) : value;
    });
}

std::string nameFromUtf8(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<Utf8Character> character = firstUtf8Character(utf8);
        if (character && character->value <= 0xFF) {
            bytes += static_cast<char>(character->value);
            utf8.remove_prefix(character->length);
            continue;
        }
        // A character the name cannot hold, or bytes that are none: one "?"
        // for the lead and what continues it.
        bytes += kNameReplacement;
        utf8.remove_prefix(character ? character->length : 1);
        if (!character) {
            while (!utf8.empty() && (static_cast<unsigned char>(utf8.front()) & 0xC0) == 0x80) utf8.remove_prefix(1);
        }
    }
    return bytes;
}

std::string asciiName(std::string_view nameBytes) {
    std::string shown(nameBytes);
    for (char& c : shown) {
        const auto value = static_cast<unsigned char>(c);
        if (value < 0x20 || value > 0x7E) c = kNameReplacement;
    }
    return shown;
}

std::string nameToUtf8(std::string_view nameBytes) {
    std::string text;
    text.reserve(nameBytes.size());
    appendNameUtf8(text, nameBytes);
    return text;
}

void appendNameUtf8(std::string& text, std::string_view nameBytes) {
    appendByteCharacters(text, nameBytes, [](unsigned char value) { return value; });
}

NameUtf8::NameUtf8(std::string_view nameBytes) {
    // A longer text is cut where it would overflow: names have 16 bytes.
    char* out = text_.data();
    for (const char c : nameBytes.substr(0, kNamePositions.size())) out = putUtf8(out, static_cast<unsigned char>(c));
    length_ = static_cast<std::size_t>(out - text_.data());
}

}  // namespace orbelune::model
