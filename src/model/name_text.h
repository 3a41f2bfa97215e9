// SPDX-License-Identifier: MIT
// Program names are stored one byte per character; front ends show them as
// Unicode text.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/dump_layout.h"

namespace orbelune::model {

// Each byte becomes the Unicode character of the same value, in UTF-8
// (0xE9 becomes "é").
std::string nameToUtf8(std::string_view nameBytes);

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
