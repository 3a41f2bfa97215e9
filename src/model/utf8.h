// SPDX-License-Identifier: MIT
// UTF-8 one character at a time: for the texts the user types (tags) and
// the JSON Orbelune reads back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace orbelune::model {

// The character's UTF-8 bytes added to the end of text.
void appendUtf8(std::string& text, char32_t character);

// The first character of UTF-8 text and how many bytes it takes; a byte that
// starts no whole character is given as itself, one byte long. Not for
// empty text.
std::pair<char32_t, std::size_t> firstUtf8Character(std::string_view text);

}  // namespace orbelune::model
