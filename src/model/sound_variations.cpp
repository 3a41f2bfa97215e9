// SPDX-License-Identifier: MIT
#include "model/sound_variations.h"

#include <algorithm>
#include <vector>

#include "model/seeded_random.h"
#include "model/sound_distance.h"

namespace orbelune::model {
namespace {

// The values the table gives a label of their own, in the table's order.
std::vector<int> labelledValuesOf(const Parameter& parameter) {
    std::vector<int> values;
    for (const ValueLabel& label : parameter.labels) {
        // The same test as isLabelledValue, so a value that passes there is in this list too; a
        // label over a run of values adds none.
        if (label.first == label.last) values.push_back(label.first);
    }
    return values;
}

// A decimal number of at most `decimals` places as a whole number of its
// smallest step: "12.5" with 2 places is 1250. Nothing for anything else.
std::optional<std::int64_t> decimalOf(std::string_view text, int decimals) {
    if (text.empty()) return std::nullopt;
    std::int64_t whole = 0;
    std::size_t at = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        whole = whole * 10 + (text[at] - '0');
        digits = true;
        // Ends a long row of digits before the multiplication can overflow. 1000000 itself passes,
        // and six places more keep it near 10^12.
        if (whole > 1000000) return std::nullopt;
    }
    int places = 0;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // One place too many refuses the text rather than rounding it: with 2 places, "12.345"
            // gives nothing.
            if (++places > decimals) return std::nullopt;
            whole = whole * 10 + (text[at] - '0');
            digits = true;
        }
    }
    // Refuses whatever is left over, such as a sign, a space or a second point, and a lone "."
    // that has no digit.
    if (at != text.size() || !digits) return std::nullopt;
    for (; places < decimals; ++places) whole *= 10;
    return whole;
}

std::int64_t floorDivided(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Division in C++ drops the fraction towards zero, so a negative quotient with a remainder is
    // one too high: -7 / 2 gives -3, and the floor is -4.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::optional<MutationAmount> mutationAmountOf(std::string_view text) {
    const std::optional<std::int64_t> hundredths = decimalOf(text, 2);
    // decimalOf takes no minus sign, so only the upper end needs a check.
    if (!hundredths || *hundredths > 10000) return std::nullopt;
    return MutationAmount{static_cast<int>(*hundredths)};
}

Program mutated(const Program& program, MutationAmount amount, const ParameterLocks& locks, std::uint64_t seed) {
    // Starting from a copy means that each parameter skipped below keeps the source's byte.
    Program variation = program;
    const std::vector<Parameter>& table = parameterTable();
    for (std::size_t number = 0; number <= kLastSoundParameter; ++number) {
        const std::optional<std::uint8_t> value = program.dataByte(number);
        if (!value || locks.isLocked(number)) continue;
        const Parameter& parameter = table[number];
        // A generator for each parameter, so the number of draws one takes never shifts another's.
        // The + 1 keeps parameter 0 from running on the bare seed.
        SeededRandom numbers(seed ^ ((number + 1) * 0x9E3779B97F4A7C15ULL));
        int changed = *value;
        // A value the table does not know the meaning of stays as it is.
        if (!parameter.inRange(*value) && !isLabelledValue(parameter, *value)) continue;
        if (isLabelledValue(parameter, *value)) {
            std::vector<int> others = labelledValuesOf(parameter);
            // Without the present value, a change is always to a different one. Where it was the
            // only labelled value the list is empty and the value stays.
            others.erase(std::remove(others.begin(), others.end(), int{*value}), others.end());
            if (!others.empty() && numbers.chance(amount.hundredths)) {
                changed = others[static_cast<std::size_t>(numbers.between(0, std::ssize(others) - 1))];
            }
        } else {
            const std::int64_t range = parameter.max - parameter.min;
            // Adding 5000, half the divisor, rounds to the nearest: 12.5 % of a range of 127 is
            // (158750 + 5000) / 10000, so 16 steps.
            const std::int64_t steps = (amount.hundredths * range + 5000) / 10000;
            const std::int64_t moved = *value + numbers.between(-steps, steps);
            // Moves past an end land on it: with a minimum of 0 and 16 steps, a value of 3 becomes
            // 0 for each move from -16 to -3.
            changed = static_cast<int>(std::clamp<std::int64_t>(moved, parameter.min, parameter.max));
        }
        (void)variation.setParameter(number, static_cast<std::uint8_t>(changed));
    }
    return variation;
}

std::optional<BlendPoint> blendPointOf(std::string_view text) {
    constexpr int kDecimals = 6;
    constexpr std::int64_t kWhole = 1000000;
    const std::optional<std::int64_t> millionths = decimalOf(text, kDecimals);
    if (!millionths || *millionths > kWhole) return std::nullopt;
    // The fraction is not reduced: ".25" is 250000 over 1000000.
    return BlendPoint{*millionths, kWhole};
}

Program blended(const Program& a, const Program& b, BlendPoint at, const ParameterLocks& locks) {
    Program blend = a;
    const std::vector<Parameter>& table = parameterTable();
    // Doubling the numerator finds the middle without a division; 1 over 2 is already b's side.
    const bool fromTheMiddle = 2 * at.numerator >= at.denominator;
    for (std::size_t number = 0; number <= kLastSoundParameter; ++number) {
        const std::optional<std::uint8_t> first = a.dataByte(number);
        const std::optional<std::uint8_t> second = b.dataByte(number);
        if (!first || !second || locks.isLocked(number)) continue;
        const Parameter& parameter = table[number];
        int value = 0;
        if (isLabelledValue(parameter, *first) || isLabelledValue(parameter, *second)) {
            value = fromTheMiddle ? *second : *first;
        } else {
            // a + t(b - a) in units of 1/(2 x denominator), so that a half
            // is a whole number of them: rounded up towards a greater b, down
            // towards a smaller one.
            const std::int64_t twice = 2 * (std::int64_t{*first} * at.denominator +
                                            at.numerator * (std::int64_t{*second} - std::int64_t{*first}));
            const std::int64_t unit = 2 * at.denominator;
            // The negations mirror the rounding when b is smaller. Halfway from 10 to 13, twice is
            // 46 and unit 4: floor(48 / 4) gives 12. From 13 to 10 it is 46 again, and -floor(-44
            // / 4) gives 11.
            value = static_cast<int>(*second >= *first ? floorDivided(twice + at.denominator, unit)
                                                       : -floorDivided(-twice + at.denominator, unit));
        }
        (void)blend.setParameter(number, static_cast<std::uint8_t>(value));
    }
    return blend;
}

std::string variationName(std::string_view sourceName, std::size_t number) {
    // For a name that is empty or all spaces the search gives npos, and npos + 1 wraps to 0, which
    // leaves an empty base.
    std::string base(sourceName.substr(0, sourceName.find_last_not_of(' ') + 1));
    const std::string mark = " ~" + std::to_string(number);
    // " ~12" leaves room for 12 characters. The inner min keeps the unsigned subtraction from
    // wrapping, and the outer one lets resize only shorten.
    base.resize(std::min(base.size(), kNameLength - std::min(kNameLength, mark.size())));
    // The cut may fall just after a space, which would double the one the mark begins with.
    base.erase(base.find_last_not_of(' ') + 1);
    return base + mark;
}

std::vector<Program> blendSteps(const Program& a, const Program& b, std::size_t steps, const ParameterLocks& locks) {
    std::vector<Program> made;
    // Also the denominator of each blend point, hence the need for two steps or more: with one it
    // would be 0.
    const auto last = static_cast<std::int64_t>(steps - 1);
    for (std::int64_t k = 0; k <= last; ++k) {
        // Five steps stand at 0/4 to 4/4. Locked parameters hold a's value even in the last.
        Program step = blended(a, b, {k, last}, locks);
        step.setName(variationName(a.name(), static_cast<std::size_t>(k + 1)));
        made.push_back(std::move(step));
    }
    return made;
}

std::vector<Program> variationsOf(const Program& program, MutationAmount amount, const ParameterLocks& locks,
                                  std::uint64_t seed, std::size_t count) {
    std::vector<Program> made;
    for (std::size_t number = 1; number <= count; ++number) {
        // Each variation is made from the source, not from the one before, so changes do not pile
        // up and marks do not stack in the names.
        Program variation = mutated(program, amount, locks, seed + (number - 1));
        variation.setName(variationName(program.name(), number));
        made.push_back(std::move(variation));
    }
    return made;
}

}  // namespace orbelune::model
