// SPDX-License-Identifier: MIT
// The numbers typed as option values, read as typed: decimal digits, a
// leading zero one more digit ("010" is ten, "08" eight), never octal or
// hexadecimal, no sign, no exponent, no space. The parser alone would take
// "010" for eight, "0x10" for sixteen and "-1" for the highest number there
// is: every numeric option passes one of these, which refuses what is not a
// number in range and hands the parser the number's plain decimal digits.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>

namespace orbelune::cli {

// A whole number from lowest to highest, at most 2^64 - 1.
CLI::Validator wholeNumberFrom(std::uint64_t lowest, std::uint64_t highest);

// A number such as 2.5: digits with at most one point, from lowest to
// highest, which are said as typed here ("0.1", not "0.100000").
CLI::Validator decimalFrom(const char* lowest, const char* highest);

}  // namespace orbelune::cli
