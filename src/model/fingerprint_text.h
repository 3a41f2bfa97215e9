// SPDX-License-Identifier: MIT
// A sound fingerprint as users see and type it, in listings and files: 16
// hex digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbelune::model {

std::string fingerprintText(std::uint64_t fingerprint);
// The fingerprint those 16 hex digits (either case) name; nothing for any
// other text.
std::optional<std::uint64_t> fingerprintOfText(std::string_view text);

}  // namespace orbelune::model
