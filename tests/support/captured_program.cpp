// SPDX-License-Identifier: MIT
#include "support/captured_program.h"

#include "support/dumps.h"

namespace orbelune::testing {

// Reads the captured edit buffer afresh on each call; the bank program is derived from that same
// sound by asProgramDump.
model::Program vibroPad() {
    return model::Program::fromMessage(readFile(ORBELUNE_TEST_FIXTURES "/Vibro_Pad_KA-edit-buffer.syx"));
}

model::Program vibroPadAt(std::uint8_t bank, std::uint8_t number) { return vibroPad().asProgramDump(bank, number); }

}  // namespace orbelune::testing
