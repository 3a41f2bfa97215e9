// SPDX-License-Identifier: MIT
// A send checked by reading it back: MIDI cannot tell whether the synth
// stored a program, so each slot sent is asked for and compared.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "midi/transfer.h"

namespace orbelune::midi {

enum class SlotCheck {
    Same,      // the sound and the name the synth holds are the ones sent
    Differs,   // the synth holds another program there
    NoAnswer,  // the synth did not send the slot back
};

struct CheckedSlot {
    std::uint8_t bank;     // 0..7; the edit buffer has none
    std::uint8_t program;  // 0..127
    bool editBuffer = false;
    SlotCheck check;
};

struct [[nodiscard]] Verification {
    std::vector<CheckedSlot> checked;
    bool cancelled = false;
    // Orbelune's own messages came back: the line echoes what it sends, and
    // an echo of a program can pass for the synth's answer, so no slot read
    // as sent proves anything.
    bool echoed = false;
    // The slots that differ or did not answer.
    std::vector<CheckedSlot> wrong() const;
};

// Asks the synth on the device for each place the programs were sent to and
// compares what it holds with what was sent: the data, name included. The
// device ID, bank and number bytes are the synth's to set and are not
// compared. Each slot is asked for `1 + retries` times before it counts as
// not answering, and one read otherwise than sent is read once more, as a
// message can be garbled on its way back. Only what comes after a request
// answers it: the input is drained before each, and an echo of what
// Orbelune sent, among what was waiting or what came, is noted.
Verification verifySent(Link& link, const model::Bank& sent, std::uint8_t device,
                        milliseconds timeout = kDefaultTimeout, unsigned retries = kDefaultRetries,
                        const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr);

// "C-5", or "edit buffer".
std::string checkedSlotName(const CheckedSlot& slot);

// A send in one result: sent, sent and read back whole, or why not (the
// slots that differ or did not answer named, eight at most); an echo on the
// line is said before anything a reading back found, and a reading back
// cancelled says that every program was sent.
MidiOutcome outcomeOfSend(const Sent& sent, const std::optional<Verification>& verification);

}  // namespace orbelune::midi
