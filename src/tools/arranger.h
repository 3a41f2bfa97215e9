// SPDX-License-Identifier: MIT
// A bank arranged slot by slot in one go, for scripts: the bank editor's
// edits, applied in order to a document of the bank.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/bank_document.h"

namespace orbelune::tools {

struct ArrangeEdit {
    enum class Kind { Move, Swap, Put, Clear };
    Kind kind;
    // Slots from 0: the slot moved and where to, the two swapped, the slot
    // put into or emptied.
    std::size_t slot = 0;
    std::size_t other = 0;
    // What Put puts in.
    model::Slot program = {};
};

struct Arrangement {
    model::BankDocument document;
    // The edits that changed nothing (a move to where the slot is, a clear of
    // an empty slot): said, since a script may have meant something else.
    std::vector<std::size_t> unchanged;
    // The empty slots the file leaves out: those before its last program,
    // and those after it that held a program before the edits, which the
    // file, ending sooner, would otherwise drop unsaid.
    model::Selection leftEmpty;
};

// The bank with the edits applied in order. Its saved() bank is what the
// arrangement writes, as the bank editor's Save would.
Arrangement arrangeBank(model::Bank bank, const std::vector<ArrangeEdit>& edits);

}  // namespace orbelune::tools
