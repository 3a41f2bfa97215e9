// SPDX-License-Identifier: MIT
// The program number the user types into the Program Changer.
#pragma once

#include <string_view>

#include "tools/tool_failure.h"

namespace orbelune::tools {

// The decimal number at the start of the text, fractions allowed ("12.7"
// reads 12.7, "12abc" 12); 0 when the text does not begin with a number.
double patchNumberValue(std::string_view text);

enum class PatchNumberCheck { Accepted, TooHigh, TooLow };

// Only 1 to 128 (before the integer part is taken) make a program number.
PatchNumberCheck checkPatchNumber(double value);

// The program number written for an accepted value: its integer part.
int patchNumber(double value);

reason::PatchNumberTooHigh patchNumberTooHigh();
reason::PatchNumberTooLow patchNumberTooLow();

}  // namespace orbelune::tools
