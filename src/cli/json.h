// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace orbelune::cli {

// A quoted JSON string of the text, with quotes, backslashes and control
// characters escaped. Text that is not UTF-8 (a file name may be anything)
// still gives valid JSON: each byte outside a well-formed UTF-8 character is
// written as \uDCXX, XX being the byte.
std::string jsonString(std::string_view text);

// The same, written straight to the stream.
void writeJsonString(std::ostream& out, std::string_view text);

}  // namespace orbelune::cli
