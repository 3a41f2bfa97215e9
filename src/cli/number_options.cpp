// SPDX-License-Identifier: MIT
#include "cli/number_options.h"

#include <algorithm>
#include <string>

#include "cli/printable.h"
#include "tools/whole_number.h"

namespace orbelune::cli {
namespace {

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string typed(const std::string& text) { return "\"" + printablePath(text) + "\""; }

}  // namespace

CLI::Validator wholeNumberFrom(std::uint64_t lowest, std::uint64_t highest) {
    const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
    return CLI::Validator(
        [lowest, highest, range](std::string& text) -> std::string {
            // Said before the range is checked, so that "2.5" is not called out of range.
            if (!allDigits(text)) return "must be a whole number, not " + typed(text);
            // Beyond 2^64 - 1 is out of every range, not another number.
            const std::optional<unsigned long long> number = tools::wholeNumber(text);
            if (!number || *number < lowest || *number > highest) return "must be " + range + ", not " + text;
            // No leading zero is left for the parser to take as octal.
            text = std::to_string(*number);
            return {};
        },
        range);
}

CLI::Validator decimalFrom(const char* lowest, const char* highest) {
    const std::string range = std::string(lowest) + " to " + highest;
    return CLI::Validator(
        [low = std::stod(lowest), high = std::stod(highest), range](std::string& text) -> std::string {
            // No exponent, no "nan" or "inf", no hexadecimal, which the
            // parser's reading of a number would let through.
            const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            const auto points = std::count(text.begin(), text.end(), '.');
            const bool plain = digits > 0 && static_cast<std::size_t>(digits + points) == text.size() && points <= 1 &&
                               text.size() <= 12;
            if (!plain) return "must be a number such as 2.5, not " + typed(text);
            const double number = std::stod(text);
            return number >= low && number <= high ? std::string() : "must be " + range + ", not " + text;
        },
        range);
}

}  // namespace orbelune::cli
