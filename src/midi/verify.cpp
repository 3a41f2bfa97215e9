// SPDX-License-Identifier: MIT
#include "midi/verify.h"

#include "model/program.h"
#include "sysex/bank_reading.h"

namespace orbelune::midi {

std::vector<CheckedSlot> Verification::wrong() const {
    std::vector<CheckedSlot> wrong;
    for (const CheckedSlot& slot : slots) {
        if (slot.check != SlotCheck::Same) wrong.push_back(slot);
    }
    return wrong;
}

Verification verifySent(Link& link, std::span<const std::uint8_t> dump, sysex::DumpKind kind, std::uint8_t device,
                        milliseconds timeout, unsigned retries, const Progress& progress,
                        const std::atomic<bool>* cancel) {
    Verification verification;
    const std::vector<model::Program> sent = sysex::programsOf(dump, kind);
    if (progress) progress(0, sent.size());
    for (const model::Program& program : sent) {
        if (cancel && cancel->load()) {
            verification.cancelled = true;
            break;
        }
        CheckedSlot slot{program.bank().value_or(0), program.number().value_or(0), program.isEditBuffer(),
                         SlotCheck::NoAnswer};
        for (unsigned attempt = 0; attempt <= retries && slot.check == SlotCheck::NoAnswer && link.stillThere(); ++attempt) {
            const Received back = slot.editBuffer ? receiveEditBuffer(link, device, timeout)
                                                  : receiveProgram(link, device, slot.bank, slot.program, timeout);
            if (back.failure) continue;
            slot.check = model::Program::fromMessage(back.dump).data() == program.data() ? SlotCheck::Same
                                                                                           : SlotCheck::Differs;
        }
        verification.slots.push_back(slot);
        if (progress) progress(verification.slots.size(), sent.size());
    }
    return verification;
}

}  // namespace orbelune::midi
