// SPDX-License-Identifier: MIT
// A number the user typed: digits only, and never a reason to abort.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace orbelune::tools {

// The value of a text of decimal digits only, or nothing for any other text
// and for one too large to hold.
inline std::optional<unsigned long long> wholeNumber(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace orbelune::tools
