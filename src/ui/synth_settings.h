// SPDX-License-Identifier: MIT
// The synth the windows talked to last: its MIDI system, port and channel,
// kept in a settings file of Orbelune's own between runs.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "midi/audition.h"
#include "midi/change_pacing.h"
#include "midi/rtmidi_link.h"

namespace orbelune::ui {

struct SynthSettings {
    midi::MidiApi api = midi::MidiApi::Alsa;
    QString port;
    // The input and output chosen apart from the device; empty: its own.
    QString input;
    QString output;
    int channel = 1;
    // The note an audition may end with, off unless asked for; the note,
    // its velocity and length are kept in the file only.
    bool testNote = false;
    int note = 60;
    int velocity = 100;
    int noteMs = 500;
    // The pause between two changes of one parameter sent as they are
    // made; kept in the file only.
    int changePauseMs = static_cast<int>(midi::ChangePacing::kDefaultPause.count());
};

// The test note the settings ask for, or none.
std::optional<midi::TestNote> testNoteOf(const SynthSettings& settings);

// What the file remembers, over what $ORBELUNE_MIDI_API and
// $ORBELUNE_MIDI_PORT say when they are set; the channel given when the
// file holds none.
SynthSettings rememberedSynth(const std::filesystem::path& file, int channel);
// Keeps them for the next run; a file that cannot be written is no harm.
void rememberSynth(const std::filesystem::path& file, const SynthSettings& settings);

}  // namespace orbelune::ui
