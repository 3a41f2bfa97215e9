// SPDX-License-Identifier: MIT
#include "sysex/name_text.h"

namespace orbelune::sysex {

// Widens stored name bytes to UTF-8, leaving ASCII as it is.
std::string nameToUtf8(std::string_view nameBytes) {
    std::string text;
    text.reserve(nameBytes.size());
    for (const char c : nameBytes) {
        const auto value = static_cast<unsigned char>(c);
        if (value < 0x80) {
            text += c;
        } else {
            // 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(0xC0 | (value >> 6));
            text += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return text;
}

}  // namespace orbelune::sysex
