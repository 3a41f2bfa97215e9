// SPDX-License-Identifier: MIT
// Why a text does not name a parameter or one of its values.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "model/result.h"

namespace orbelune::model {

namespace reason {

struct UnknownParameter {
    // The text that names no parameter.
    std::string text;
    bool operator==(const UnknownParameter&) const = default;
};

struct ValueOutOfRange {
    std::string parameter;
    int lowest;
    int highest;
    bool operator==(const ValueOutOfRange&) const = default;
};

struct NotAValue {
    std::size_t parameterNumber;
    // The text that is none of its values; empty when no value was given.
    std::string text;
    bool operator==(const NotAValue&) const = default;
};

// A parameter past the end of a program's data: the older protocol holds fewer.
struct ParameterBeyondData {
    std::string parameter;
    bool operator==(const ParameterBeyondData&) const = default;
};

// A search condition that is not "PARAMETER OPERATOR VALUE".
struct BadCondition {
    std::string condition;
    bool operator==(const BadCondition&) const = default;
};

}  // namespace reason

struct ParameterFailure : OneOf<reason::UnknownParameter, reason::ValueOutOfRange, reason::NotAValue,
                                       reason::ParameterBeyondData, reason::BadCondition> {
    using OneOf::OneOf;
};

// Whether the failure is of the words typed (no such parameter, value or
// condition), not of the program they were meant for.
inline bool isOfTheWords(const ParameterFailure& failure) {
    return !std::holds_alternative<reason::ParameterBeyondData>(failure);
}

}  // namespace orbelune::model
