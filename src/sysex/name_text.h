// SPDX-License-Identifier: MIT
// Program names are stored one byte per character; front ends show them as
// Unicode text.
#pragma once

#include <string>
#include <string_view>

namespace orbelune::sysex {

// Each byte becomes the Unicode character of the same value, in UTF-8
// (0xE9 becomes "é").
std::string nameToUtf8(std::string_view nameBytes);

}  // namespace orbelune::sysex
