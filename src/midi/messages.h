// SPDX-License-Identifier: MIT
// The words for every reason a MIDI link or a transfer gives, as the window
// and the command line show them.
#pragma once

#include "midi/midi_failure.h"
#include "model/result.h"
#include "tools/message.h"

namespace orbelune::midi {

tools::Message messageFor(const MidiFailure& failure);
tools::Message messageFor(const MidiOutcome& outcome);

}  // namespace orbelune::midi
