// SPDX-License-Identifier: MIT
// A search condition on a sound's parameter, as a user types it:
// "VCF cutoff >= 100", "LFO 1 waveform = Triangle", "95 != 128".
#pragma once

#include <string_view>

#include "library/library.h"
#include "model/result.h"

namespace orbelune::library {

// PARAMETER OPERATOR VALUE: a parameter by number or name (any case), one of
// = != < <= > >=, and a number in the parameter's range or one of its
// labels. The first operator in the text splits it.
model::Result<ParameterCondition> parseCondition(std::string_view text);

}  // namespace orbelune::library
