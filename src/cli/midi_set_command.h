// SPDX-License-Identifier: MIT
// orbelune-cli midi set: parameters of the sound the synth plays, changed as
// NRPN on the channel, as a knob on its panel would.
#pragma once

#include "cli/midi_commands.h"
#include "midi/link.h"

namespace orbelune::cli {

// Every setting is read and checked before anything is sent: a refusal is a
// usage error and sends nothing. No link: the messages are only printed.
int setParameters(midi::Link* link, const MidiRequest& request, Console& console);

// Checks what was typed before a port is opened; the first refusal as a
// usage error's words.
std::optional<std::string> setUsageError(const MidiRequest& request);

}  // namespace orbelune::cli
