// SPDX-License-Identifier: MIT
// What a panel draws of the control sequencer: its 32 steps as bars, how
// many of them it plays, and whether it is on at all.
#pragma once

#include <array>
#include <cstddef>

#include "model/program.h"

namespace orbelune::model {

inline constexpr std::size_t kSequencerSteps = 32;
inline constexpr std::size_t kSequencerOnParameter = 117;
inline constexpr std::size_t kSequencerLengthParameter = 119;
inline constexpr std::size_t kFirstSequencerStepParameter = 123;

struct SequencerStep {
    // The parameter a drag of the bar sets, and its value as stored.
    std::size_t parameter = 0;
    int value = 0;
    // A step the table labels as skipped, which has no level.
    bool skipped = false;
    // The level the step's value counts in the table: -127 to +127.
    int level = 0;
    // Within the length the sequencer plays.
    bool played = false;
};

struct SequencerSteps {
    bool on = false;
    // How many steps it plays, as the length's value counts them (1 to 32).
    int length = 0;
    std::array<SequencerStep, kSequencerSteps> steps{};
};

// Read through the table's labels, so that a step's level and the length
// are what the table says they count. Nothing is allocated: a panel asks
// for it on every redraw.
SequencerSteps sequencerSteps(const Program& program);

}  // namespace orbelune::model
