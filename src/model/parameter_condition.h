// SPDX-License-Identifier: MIT
// A search condition on a sound's parameter, as a user types it:
// "VCF cutoff >= 100", "LFO 1 waveform = Triangle", "95 != 128".
#pragma once

#include <cstddef>
#include <string_view>

#include "model/parameter_failure.h"
#include "model/result.h"

namespace orbelune::model {

// A parameter's value compared with a number, in a search.
struct ParameterCondition {
    enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    std::size_t parameter = 0;
    Comparison comparison = Comparison::Equal;
    int value = 0;

    bool operator==(const ParameterCondition&) const = default;
};

// PARAMETER OPERATOR VALUE: a parameter by number or name (any case), one of
// = != < <= > >=, and a number in the parameter's range or one of its
// labels. The first operator in the text splits it.
Result<ParameterCondition, ParameterFailure> parseCondition(std::string_view text);

}  // namespace orbelune::model
