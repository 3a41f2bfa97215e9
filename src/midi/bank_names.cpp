// SPDX-License-Identifier: MIT
#include "midi/bank_names.h"

#include "model/bank.h"

namespace orbelune::midi {

// Asks for the names dump first and returns at once when it answers; otherwise reads programs 0 to
// 127 through receiveBank and takes the names from them, with fromPrograms set.
NamesReceived receiveNames(Link& link, std::uint8_t device, std::uint8_t bank, milliseconds timeout, unsigned retries,
                           const Progress& progress, const std::atomic<bool>* cancel) {
    NamesReceived received{{bank, {}}, false, std::nullopt, false};
    if (const std::optional<std::vector<std::string>> names = receiveBankNames(link, device, bank, timeout)) {
        for (std::size_t k = 0; k < names->size(); ++k) {
            received.bank.programs.push_back({static_cast<std::uint8_t>(k), (*names)[k]});
        }
        // Nothing is reported on the way here, so progress jumps straight to full.
        if (progress) progress(model::kRecordsPerBank, model::kRecordsPerBank);
        return received;
    }
    received.fromPrograms = true;
    const Received programs = receiveBank(link, device, bank, 0, 127, timeout, progress, cancel, retries);
    received.cancelled = programs.cancelled;
    if (programs.failure) {
        // The list of names stays empty on a failure, even when some programs came.
        received.failure = programs.failure;
        return received;
    }
    const model::Bank& came = programs.programs;
    for (const model::Program& program : came.programs()) {
        // A program without a number is listed under 0.
        received.bank.programs.push_back({program.number().value_or(0), program.name()});
    }
    return received;
}

}  // namespace orbelune::midi
