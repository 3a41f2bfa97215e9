// SPDX-License-Identifier: MIT
#include "midi/verify.h"

#include "model/program.h"
#include "model/slot_names.h"
#include "sysex/bank_reading.h"

namespace orbelune::midi {

// A slot that never answered counts as wrong just like one that differs; only Same is left out.
std::vector<CheckedSlot> Verification::wrong() const {
    std::vector<CheckedSlot> wrong;
    for (const CheckedSlot& slot : checked) {
        if (slot.check != SlotCheck::Same) wrong.push_back(slot);
    }
    return wrong;
}

// The order of the tests matters: a failed send outranks any check, and a cancelled check is
// reported before its slots are judged, because its list may be incomplete.
MidiOutcome outcomeOfSend(const Sent& sent, const std::optional<Verification>& verification) {
    if (sent.failure) return *sent.failure;
    if (!verification) return model::Success{model::Done::ProgramsSent, {sent.messages}};
    // Here the cancel came while reading back, after every message had gone out, so sent equals
    // total.
    if (verification->cancelled) return reason::SendCancelled{.sent = sent.messages, .total = sent.total};
    const std::vector<CheckedSlot> wrong = verification->wrong();
    if (wrong.empty()) return model::Success{model::Done::ProgramsSentAndChecked, {sent.messages}};
    std::vector<std::string> names;
    for (const CheckedSlot& slot : wrong) names.push_back(checkedSlotName(slot));
    return reason::SendNotStored{
        .differing = wrong.size(), .sent = verification->checked.size(), .wrongSlots = model::shortList(names)};
}

std::string checkedSlotName(const CheckedSlot& slot) {
    return slot.editBuffer ? "edit buffer" : model::slotName(slot.bank, slot.program);
}

// Each slot ends as Same, Differs or NoAnswer. After a cancel, checked holds only the slots
// reached so far.
Verification verifySent(Link& link, const model::Bank& sent, std::uint8_t device,
                        milliseconds timeout, unsigned retries, const Progress& progress,
                        const std::atomic<bool>* cancel) {
    Verification verification;
    if (progress) progress(0, sent.size());
    for (const model::Program& program : sent.programs()) {
        if (cancel && cancel->load()) {
            verification.cancelled = true;
            break;
        }
        // Starts as NoAnswer, which stands if the port is gone or every attempt fails.
        CheckedSlot slot{program.bank().value_or(0), program.number().value_or(0), program.isEditBuffer(),
                         SlotCheck::NoAnswer};
        // The first request is not a retry, so retries at 2 allows three. Only silence is retried:
        // a program that came back different settles the slot at once. Once a port is gone, the
        // remaining slots are recorded without waiting.
        for (unsigned attempt = 0; attempt <= retries && slot.check == SlotCheck::NoAnswer && link.stillThere(); ++attempt) {
            const Received back = slot.editBuffer ? receiveEditBuffer(link, device, timeout)
                                                  : receiveProgram(link, device, slot.bank, slot.program, timeout);
            if (back.failure) continue;
            slot.check = back.programs[0].data() == program.data() ? SlotCheck::Same : SlotCheck::Differs;
        }
        verification.checked.push_back(slot);
        if (progress) progress(verification.checked.size(), sent.size());
    }
    return verification;
}

}  // namespace orbelune::midi
