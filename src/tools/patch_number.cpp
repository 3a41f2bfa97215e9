// SPDX-License-Identifier: MIT
#include "tools/patch_number.h"

#include <cctype>
#include <charconv>

#include "model/dump_layout.h"

namespace orbelune::tools {
namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

double patchNumberValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    // from_chars takes no plus sign, so either sign is consumed here and a minus is applied to the
    // result.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    // Digits, then at most one decimal point and more digits.
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at;
    }
    const std::string_view number = text.substr(start, at - start);
    if (number.empty() || number == ".") return 0;

    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    return negative ? -value : value;
}

PatchNumberCheck checkPatchNumber(double value) {
    if (value > model::kHighestProgramNumber) return PatchNumberCheck::TooHigh;
    // Negated so that a NaN, which fails every comparison, is refused too.
    if (!(value >= model::kLowestProgramNumber)) return PatchNumberCheck::TooLow;
    return PatchNumberCheck::Accepted;
}

int patchNumber(double value) { return static_cast<int>(value); }

reason::PatchNumberTooHigh patchNumberTooHigh() { return {}; }

reason::PatchNumberTooLow patchNumberTooLow() { return {}; }

}  // namespace orbelune::tools
