// SPDX-License-Identifier: MIT
// Two dumps side by side, program by program, by their sounds and names.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "model/bank_document.h"
#include "sysex/file_check.h"

namespace orbelune::tools {

enum class PositionMatch {
    Same,         // the same data, name included
    RenamedOnly,  // the same sound under another name
    Different,
    OnlyInA,
    OnlyInB,
};

struct PositionComparison {
    std::size_t position;  // from 0
    PositionMatch match;
    std::string nameA;  // as stored; empty where that side has no program
    std::string nameB;
};

// A program of B whose sound stands in A at another position.
struct MovedSound {
    std::size_t positionB;
    std::size_t positionA;
};

struct Comparison {
    std::vector<PositionComparison> positions;
    std::vector<MovedSound> moved;
};

Comparison compareBanks(const model::Bank& a, const model::Bank& b);

// Slot by slot, position k of one against position k of the other: a slot
// empty on one side holds a program only on the other; a slot empty on both
// is not compared.
Comparison compareSlots(const std::vector<model::Slot>& a, const std::vector<model::Slot>& b);

}  // namespace orbelune::tools
