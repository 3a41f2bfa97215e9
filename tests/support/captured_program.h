// SPDX-License-Identifier: MIT
// A real program as the synth sent it: "Vibro Pad KA" (Pad), captured from its
// edit buffer; the notice of its licence is beside the capture.
#pragma once

#include <cstdint>

#include "model/program.h"

namespace orbelune::testing {

// The edit buffer as captured, 289 bytes.
model::Program vibroPad();

// The same sound as a program of the bank and number given, as a bank holds it.
model::Program vibroPadAt(std::uint8_t bank, std::uint8_t number);

}  // namespace orbelune::testing
