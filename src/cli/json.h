// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace orbelune::cli {

// A quoted JSON string of UTF-8 text, with quotes, backslashes and control
// characters escaped.
std::string jsonString(std::string_view utf8);

}  // namespace orbelune::cli
