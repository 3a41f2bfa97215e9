// SPDX-License-Identifier: MIT
#include "model/fingerprint_text.h"

#include <cstdio>

namespace orbelune::model {

// Writes a 64-bit fingerprint as 16 lowercase hex digits, padded with leading zeros, and reads
// such text back, so that a value written by fingerprintText comes back unchanged from
// fingerprintOfText.
std::string fingerprintText(std::uint64_t fingerprint) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
    return text;
}

std::optional<std::uint64_t> fingerprintOfText(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t fingerprint = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // The first digit ends up highest: "1f" so far is 1 * 16 + 15 = 31. Sixteen digits of 4
        // bits fill the 64 bits exactly.
        fingerprint = fingerprint << 4 | static_cast<std::uint64_t>(digit);
    }
    return fingerprint;
}

}  // namespace orbelune::model
