// SPDX-License-Identifier: MIT
// What a sound is: each data byte of a program is one parameter of the synth,
// in the order of its NRPN table (data byte N is parameter N). The table is
// model/parameters.tsv, built in as it is. A value outside a range or without
// a label is shown as its number: a program is never refused for its values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/program.h"
#include "model/parameter_failure.h"
#include "model/result.h"

namespace orbelune::model {

// The texts of one value ("Triangle"), or of a run of values counted in the
// text ("Spread 1" .. "Spread 254", "-127" .. "+127").
struct ValueLabel {
    int first = 0;
    int last = 0;
    // One value: its whole text. A run: the words before and after the count.
    std::string before;
    std::string after;
    // A run: the count shown for its first value, and whether the count
    // carries its sign.
    std::optional<int> firstCount;
    bool signedCount = false;

    std::optional<std::string> textOf(int value) const;
};

struct Parameter {
    std::size_t number = 0;
    std::string section;
    std::size_t sectionIndex = 0;  // in parameterSections()
    std::string name;
    int min = 0;
    int max = 255;
    // A bipolar parameter: the stored value that means 0.
    std::optional<int> zero;
    // A character of the name, shown as itself.
    bool character = false;
    std::vector<ValueLabel> labels;
    // What is not confirmed about it, or what its meaning depends on.
    std::string note;

    bool inRange(int value) const { return value >= min && value <= max; }
    // The label of the value, or for a bipolar one its distance from zero
    // ("+2", "-8", "0"), or for a name's character the character; else the
    // number itself.
    std::string textOf(int value) const;
};

// The sound is data bytes 0 to 222; the name follows, then the category.
inline constexpr std::size_t kLastSoundParameter = kNameFirstDataByte - 1;
inline constexpr std::size_t kCategoryParameter = 240;

// Every parameter by number: data bytes 0 to 244.
const std::vector<Parameter>& parameterTable();
// The sections in the order a sound is shown: LFO 1, LFO 2, OSC 1 ...
const std::vector<std::string>& parameterSections();
// By its number ("39") or its name in any case ("vcf cutoff"); nothing when
// the text names none.
const Parameter* findParameter(std::string_view numberOrName);
// A value given as a number in the parameter's range, or as one of the texts
// it shows (any case): "Triangle", "Spread 4", "+2". Refused with
// ValueOutOfRange or NotAValue.
Result<std::uint8_t, ParameterFailure> parseParameterValue(const Parameter& parameter, std::string_view text);

// "PARAMETER=VALUE" as typed: a parameter by number or name, a value in its
// range or one of its labels.
struct ParameterSetting {
    const Parameter* parameter = nullptr;
    std::uint8_t value = 0;
};
Result<ParameterSetting, ParameterFailure> parseParameterSetting(std::string_view text);

// One parameter of one program.
struct ParameterValue {
    const Parameter* parameter = nullptr;
    int value = 0;
    std::string text;
};

// The value as a listing shows it: "120", or "1 (Triangle)" where the value
// has a text of its own.
std::string valueWithText(const ParameterValue& value);

// The program's parameters in number order, as far as its data reach (the
// older protocol holds 242 data bytes).
std::vector<ParameterValue> parametersOf(const Program& program);
// The same from data bytes already unpacked, as a library keeps them.
std::vector<ParameterValue> parametersOf(std::span<const std::uint8_t> data);
// In the order a sound is shown: by section, then by number.
std::vector<ParameterValue> parametersBySection(const Program& program);
std::vector<ParameterValue> parametersBySection(std::span<const std::uint8_t> data);

// One parameter from one value to another: an edit's change, or what
// differs between two programs (from the first's value to the second's).
struct ParameterChange {
    const Parameter* parameter = nullptr;
    // Nothing on the side whose data do not reach the parameter (a program
    // of the older protocol lacks the last ones).
    std::optional<ParameterValue> from;
    std::optional<ParameterValue> to;
};

// The parameters whose values differ, in the order a sound is shown, each
// from a's value to b's, and those only one program's data reach. The
// name's characters are left out: a name is compared as a whole elsewhere.
std::vector<ParameterChange> differingParameters(const Program& a, const Program& b);
std::vector<ParameterChange> differingParameters(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// The 17 categories the synth's program screen shows, by value: None, Bass,
// Pad, Lead ... User 4.
inline constexpr std::size_t kCategoryCount = 17;
const Parameter& categoryParameter();
std::vector<std::string> categoryNames();
// A category value's name; a value beyond the names as its number.
std::string categoryName(int value);
// The program's category's name; nothing when the data do not reach it.
std::optional<std::string> categoryText(const Program& program);
// A category by name (any case) or by number 0 to 16.
Result<std::uint8_t, ParameterFailure> parseCategory(std::string_view nameOrNumber);

}  // namespace orbelune::model
