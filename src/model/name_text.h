// SPDX-License-Identifier: MIT
// Program names are stored one byte per character; front ends show them as
// Unicode text. The one rule for reading and showing a name, wherever it comes
// from (a program, the synth's names dump) and wherever it goes (the windows,
// the command line, the DAW lists).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/dump_layout.h"
#include "model/utf8.h"

namespace orbelune::model {

// The synth pads a short name with NUL bytes: they are not part of it.
constexpr bool isNamePadding(std::uint8_t byte) { return byte == 0x00; }

// A name's stored characters with the padding dropped, nothing else changed.
std::string nameOfCharacters(std::span<const std::uint8_t> characters);

// Control characters (0x01-0x1F, 0x7F-0x9F) are shown as this: nothing in a
// name may be invisible, or be acted on by a terminal.
inline constexpr char kNameReplacement = '?';
constexpr bool isControlCharacter(unsigned char byte) { return isControl(byte); }

// A name as every front end shows it: each byte as the Unicode character of
// its value (0xE9 is "é"), in UTF-8, a control character as "?".
std::string shownName(std::string_view nameBytes);
// The same, added to the end of text.
void appendShownName(std::string& text, std::string_view nameBytes);
// The same for a format that holds ASCII only: every byte that is not
// printable ASCII as "?".
std::string asciiName(std::string_view nameBytes);

// Each byte becomes the Unicode character of the same value, in UTF-8
// (0xE9 becomes "é").
std::string nameToUtf8(std::string_view nameBytes);
// The same, added to the end of text.
void appendNameUtf8(std::string& text, std::string_view nameBytes);

// The name's bytes again from that text, as a library keeps names: each
// character of U+0000 to U+00FF its byte; any other, or a byte that is not
// UTF-8, as "?".
std::string nameFromUtf8(std::string_view utf8);

// The same for a name of at most 16 bytes, without an allocation, for
// writing many.
class NameUtf8 {
public:
    explicit NameUtf8(std::string_view nameBytes);
    std::string_view view() const { return {text_.data(), length_}; }

private:
    std::array<char, 2 * kNamePositions.size()> text_{};
    std::size_t length_ = 0;
};

}  // namespace orbelune::model
