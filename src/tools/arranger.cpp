// SPDX-License-Identifier: MIT
#include "tools/arranger.h"

namespace orbelune::tools {

// Moves the bank into a document and applies the edits one after another, so each edit sees the
// slots as the earlier ones left them. An edit whose document call returns false is noted in
// unchanged by its index from 0, and the later edits still run.
Arrangement arrangeBank(model::Bank bank, const std::vector<ArrangeEdit>& edits) {
    Arrangement arrangement{model::BankDocument(std::move(bank)), {}};
    model::BankDocument& document = arrangement.document;
    for (std::size_t k = 0; k < edits.size(); ++k) {
        const ArrangeEdit& edit = edits[k];
        bool changed = false;
        switch (edit.kind) {
            case ArrangeEdit::Kind::Move: changed = document.move({edit.slot}, edit.other); break;
            case ArrangeEdit::Kind::Swap: changed = document.swap(edit.slot, edit.other); break;
            case ArrangeEdit::Kind::Put: changed = document.paste(edit.slot, {edit.program}); break;
            case ArrangeEdit::Kind::Clear: changed = document.clear({edit.slot}); break;
        }
        if (!changed) arrangement.unchanged.push_back(k);
    }
    return arrangement;
}

}  // namespace orbelune::tools
