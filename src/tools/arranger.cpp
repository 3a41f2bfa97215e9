// SPDX-License-Identifier: MIT
#include "tools/arranger.h"

#include <algorithm>

namespace orbelune::tools {

namespace {

// One past the last slot that holds a program; 0 for none.
std::size_t endOfPrograms(const model::BankDocument& document) {
    // Searched from the back, so gaps between programs don't matter: with programs in slots 0 and
    // 4 only, the distance from the match to rend() is 5. With no match, last equals rend() and
    // the result is 0.
    const std::vector<model::Slot>& slots = document.allSlots();
    const auto last = std::find_if(slots.rbegin(), slots.rend(), [](const model::Slot& s) { return s.has_value(); });
    return static_cast<std::size_t>(slots.rend() - last);
}

}  // namespace

Arrangement arrangeBank(model::Bank bank, const std::vector<ArrangeEdit>& edits) {
    Arrangement arrangement{model::BankDocument(std::move(bank)), {}, {}};
    model::BankDocument& document = arrangement.document;
    // Taken before the edits run, since a move or a clear can bring the end forward.
    const std::size_t heldBefore = endOfPrograms(document);
    for (std::size_t k = 0; k < edits.size(); ++k) {
        const ArrangeEdit& edit = edits[k];
        bool changed = false;
        switch (edit.kind) {
            case ArrangeEdit::Kind::Move: changed = document.move({edit.slot}, edit.other); break;
            case ArrangeEdit::Kind::Swap: changed = document.swap(edit.slot, edit.other); break;
            case ArrangeEdit::Kind::Put: changed = document.paste(edit.slot, {edit.program}); break;
            case ArrangeEdit::Kind::Clear: changed = document.clear({edit.slot}); break;
        }
        // The index is the edit's place in the list, from 0. An edit without effect doesn't stop
        // the later ones.
        if (!changed) arrangement.unchanged.push_back(k);
    }
    // The larger end keeps a trailing slot in view: with programs in 0 to 4 and slot 4 cleared,
    // the end drops to 4, but heldBefore is 5, so slot 4 is still listed.
    const std::size_t end = std::max(heldBefore, endOfPrograms(document));
    for (std::size_t slot = 0; slot < end; ++slot) {
        if (!document.slot(slot)) arrangement.leftEmpty.push_back(slot);
    }
    return arrangement;
}

}  // namespace orbelune::tools
