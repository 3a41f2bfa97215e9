// SPDX-License-Identifier: MIT
#include "midi/verify.h"

#include <algorithm>

#include "midi/deepmind_protocol.h"
#include "model/program.h"
#include "model/slot_names.h"
#include "sysex/bank_reading.h"

namespace orbelune::midi {
namespace {

// How long an echo of the last request is looked for: a thru or a routing
// gives it back within a few milliseconds.
constexpr milliseconds kEchoLook{50};

}  // namespace

// A slot that never answered counts as wrong just like one that differs; only Same is left out.
std::vector<CheckedSlot> Verification::wrong() const {
    std::vector<CheckedSlot> wrong;
    for (const CheckedSlot& slot : checked) {
        if (slot.check != SlotCheck::Same) wrong.push_back(slot);
    }
    return wrong;
}

MidiOutcome outcomeOfSend(const Sent& sent, const std::optional<Verification>& verification) {
    if (sent.failure) return *sent.failure;
    if (!verification) return model::Success{model::Done::ProgramsSent, {sent.messages}};
    const std::vector<CheckedSlot> wrong = verification->wrong();
    std::vector<std::string> names;
    for (const CheckedSlot& slot : wrong) names.push_back(checkedSlotName(slot));
    // An echo first: until it is gone, no reading back can be trusted.
    if (verification->echoed) {
        return reason::SendEchoed{.sent = sent.messages, .differing = wrong.size(), .wrongSlots = model::shortList(names)};
    }
    if (verification->cancelled) {
        return reason::ReadBackCancelled{.sent = sent.messages,
                                         .readBack = verification->checked.size(),
                                         .differing = wrong.size(),
                                         .wrongSlots = model::shortList(names)};
    }
    if (wrong.empty()) return model::Success{model::Done::ProgramsSentAndChecked, {sent.messages}};
    return reason::SendNotStored{
        .differing = wrong.size(), .sent = verification->checked.size(), .wrongSlots = model::shortList(names)};
}

std::string checkedSlotName(const CheckedSlot& slot) {
    return slot.editBuffer ? "edit buffer" : model::slotName(slot.bank, slot.program);
}

Verification verifySent(Link& link, const model::Bank& sent, std::uint8_t device,
                        milliseconds timeout, unsigned retries, const Progress& progress,
                        const std::atomic<bool>* cancel) {
    Verification verification;
    // Before anything is asked, a program as sent is no answer: only an echo
    // brings it. The device ID is left out, which the send may have set.
    const auto asSent = [&sent](const model::Bytes& message) {
        return std::any_of(sent.programs().begin(), sent.programs().end(), [&message](const model::Program& program) {
            const model::Bytes& bytes = program.bytes();
            return message.size() == bytes.size() &&
                   std::equal(bytes.begin(), bytes.begin() + model::kDeviceIdOffset, message.begin()) &&
                   std::equal(bytes.begin() + model::kDeviceIdOffset + 1, bytes.end(),
                              message.begin() + model::kDeviceIdOffset + 1);
        });
    };
    for (const model::Bytes& waiting : drainInput(link)) {
        verification.echoed = verification.echoed || isRequest(waiting) || asSent(waiting);
    }
    const auto readBack = [&](const CheckedSlot& slot, const model::Program& program) {
        const Received back = slot.editBuffer ? receiveEditBuffer(link, device, timeout)
                                              : receiveProgram(link, device, slot.bank, slot.program, timeout);
        verification.echoed = verification.echoed || back.echoed;
        if (back.failure) return SlotCheck::NoAnswer;
        return back.programs[0].data() == program.data() ? SlotCheck::Same : SlotCheck::Differs;
    };
    if (progress) progress(0, sent.size());
    for (const model::Program& program : sent.programs()) {
        if (cancel && cancel->load()) {
            verification.cancelled = true;
            break;
        }
        CheckedSlot slot{program.bank().value_or(0), program.number().value_or(0), program.isEditBuffer(),
                         SlotCheck::NoAnswer};
        for (unsigned attempt = 0; attempt <= retries && slot.check == SlotCheck::NoAnswer && link.stillThere(); ++attempt) {
            slot.check = readBack(slot, program);
        }
        // Garbled on its way back, or not what the synth holds: a second
        // reading tells.
        if (slot.check == SlotCheck::Differs && link.stillThere() && readBack(slot, program) == SlotCheck::Same) {
            slot.check = SlotCheck::Same;
        }
        verification.checked.push_back(slot);
        if (progress) progress(verification.checked.size(), sent.size());
    }
    // On a line that echoes, the last request's echo can come after the
    // answer taken for it: a moment's look for it, as each earlier one was
    // looked for in the drain before the next request.
    if (link.waitUntilSent()) {
        const auto until = std::chrono::steady_clock::now() + kEchoLook;
        for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
            const std::optional<model::Bytes> late = link.receive(std::chrono::duration_cast<milliseconds>(until - now));
            if (!late) break;
            verification.echoed = verification.echoed || isRequest(*late);
        }
    }
    return verification;
}

}  // namespace orbelune::midi
