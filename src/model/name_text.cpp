// SPDX-License-Identifier: MIT
#include "model/name_text.h"

namespace orbelune::model {
namespace {

// Writes the UTF-8 form of each byte through put(char).
template <typename Put>
void convert(std::string_view nameBytes, Put&& put) {
    // The cast comes first because plain char may be signed: 0xE9 would then be negative and pass
    // the test for ASCII.
    for (const char c : nameBytes) {
        const auto value = static_cast<unsigned char>(c);
        if (value < 0x80) {
            put(c);
        } else {
            // Two bytes are enough for any value up to 0xFF: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80
            // | 0x29 = 0xA9.
            put(static_cast<char>(0xC0 | (value >> 6)));
            put(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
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
    std::string shown(nameBytes);
    // Replacing must come before the conversion: the second byte of a converted character, such as
    // 0xA9 or 0x85, is no character of its own.
    for (char& c : shown) {
        if (isControlCharacter(static_cast<unsigned char>(c))) c = kNameReplacement;
    }
    return nameToUtf8(shown);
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
    convert(nameBytes, [&text](char c) { text += c; });
    return text;
}

NameUtf8::NameUtf8(std::string_view nameBytes) {
    // A longer text is cut where it would overflow: names have 16 bytes.
    convert(nameBytes.substr(0, kNamePositions.size()), [this](char c) { text_[length_++] = c; });
}

}  // namespace orbelune::model
