// SPDX-License-Identifier: MIT
// The sound the synth plays: orbelune-cli midi set changes its parameters
// as NRPN on the channel, as a knob on its panel would; midi play puts a
// program of a file in its edit buffer; midi listen prints the knobs turned
// on its panel.
#pragma once

#include "cli/midi_commands.h"
#include "midi/link.h"
#include "model/program.h"

namespace orbelune::cli {

// Every setting is read and checked before anything is sent: a refusal is a
// usage error and sends nothing. No link: the messages are only printed.
int setParameters(midi::Link* link, const MidiRequest& request, Console& console);

// Checks what was typed before a port is opened; the first refusal as a
// usage error's words.
std::optional<std::string> setUsageError(const MidiRequest& request);

int play(midi::Link& link, const model::Program& program, const MidiRequest& request, Console& console);

// Each parameter change the synth sends on the channel, as it comes, until
// the count, the time or Ctrl+C.
int listen(midi::Link& link, const MidiRequest& request, Console& console);

}  // namespace orbelune::cli
