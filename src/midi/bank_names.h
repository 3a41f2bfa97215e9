// SPDX-License-Identifier: MIT
// A bank's names from the synth: by the names dump where it answers one,
// else by its programs, which take sixteen times as long.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "export/daw_names.h"
#include "midi/transfer.h"

namespace orbelune::midi {

struct [[nodiscard]] NamesReceived {
    // 128 names, or the programs that came when the names dump did not.
    exporting::NamedBank bank;
    // Whether the names dump went unanswered and the programs were asked for.
    bool fromPrograms = false;
    // Why no names came: no synth, or programs still missing.
    std::optional<MidiFailure> failure;
    bool cancelled = false;
};

NamesReceived receiveNames(Link& link, std::uint8_t device, std::uint8_t bank, milliseconds timeout = kDefaultTimeout,
                           unsigned retries = kDefaultRetries, const Progress& progress = {},
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace orbelune::midi
