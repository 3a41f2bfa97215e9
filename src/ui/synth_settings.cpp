// SPDX-License-Identifier: MIT
#include "ui/synth_settings.h"

#include <QSettings>

#include "ui/path_text.h"

namespace orbelune::ui {

// Keeps the synth's settings in an INI file between runs and turns them into a test note. Reading
// goes in layers: the caller's channel and the struct's defaults, then what was asked for this
// run, then the stored values where nothing was asked or where they are in range. An empty path
// means no file, so reading stops after the first two layers and writing does nothing. The keys
// and the api names written by rememberSynth must stay the ones read here, or a setting silently
// returns to its default.
SynthSettings rememberedSynth(const std::filesystem::path& file, int channel) {
    SynthSettings settings;
    try {
        settings.api = midi::chosenMidiApi({});
    } catch (const midi::MidiError&) {
        // An unknown $ORBELUNE_MIDI_API: ALSA, as without one.
    }
    settings.port = QString::fromStdString(midi::portAsked({}));
    settings.channel = channel;
    if (file.empty()) return settings;
    const QSettings stored(toText(file), QSettings::IniFormat);
    // What the environment names is the user's choice for this run.
    if (qEnvironmentVariableIsEmpty("ORBELUNE_MIDI_API")) {
        const std::optional<midi::MidiApi> api =
            midi::midiApiNamed(stored.value(QStringLiteral("midi/api")).toString().toStdString());
        if (api) settings.api = *api;
    }
    // The three stored names are taken together or not at all: a port asked for this run also
    // keeps out the stored input and output, which belong to another choice.
    if (settings.port.isEmpty()) {
        settings.port = stored.value(QStringLiteral("midi/port")).toString();
        settings.input = stored.value(QStringLiteral("midi/input")).toString();
        settings.output = stored.value(QStringLiteral("midi/output")).toString();
    }
    bool number = false;
    const int remembered = stored.value(QStringLiteral("midi/channel")).toInt(&number);
    // A missing key or text that is no number leaves number false, and a stored 17 fails the
    // range; both keep the caller's channel.
    if (number && remembered >= 1 && remembered <= 16) settings.channel = remembered;
    settings.testNote = stored.value(QStringLiteral("audition/testNote"), false).toBool();
    // A value out of its range is the default's.
    const auto within = [&stored](const char* key, int low, int high, int fallback) {
        bool read = false;
        const int value = stored.value(QString::fromLatin1(key)).toInt(&read);
        // A value outside is replaced, not clamped: a stored note of 200 gives the fallback, not
        // 127.
        return read && value >= low && value <= high ? value : fallback;
    };
    settings.note = within("audition/note", 0, 127, settings.note);
    // Starts at 1 because a MIDI note-on with velocity 0 counts as a note-off.
    settings.velocity = within("audition/velocity", 1, 127, settings.velocity);
    settings.noteMs = within("audition/lengthMs", 10, 10000, settings.noteMs);
    settings.changePauseMs = within("live/changePauseMs", 0, 1000, settings.changePauseMs);
    return settings;
}

// The casts to 8 bits rely on note and velocity being within 0 to 127, as rememberedSynth leaves
// them; settings filled elsewhere must keep to that too.
std::optional<midi::TestNote> testNoteOf(const SynthSettings& settings) {
    if (!settings.testNote) return std::nullopt;
    return midi::TestNote{static_cast<std::uint8_t>(settings.note), static_cast<std::uint8_t>(settings.velocity),
                          std::chrono::milliseconds(settings.noteMs)};
}

void rememberSynth(const std::filesystem::path& file, const SynthSettings& settings) {
    if (file.empty()) return;
    std::error_code ignored;
    // The error code overload keeps a folder that cannot be made from throwing out of a mere save.
    std::filesystem::create_directories(file.parent_path(), ignored);
    QSettings stored(toText(file), QSettings::IniFormat);
    stored.setValue(QStringLiteral("midi/api"), settings.api == midi::MidiApi::Jack ? QStringLiteral("jack")
                                                                                      : QStringLiteral("alsa"));
    stored.setValue(QStringLiteral("midi/port"), settings.port);
    stored.setValue(QStringLiteral("midi/input"), settings.input);
    stored.setValue(QStringLiteral("midi/output"), settings.output);
    stored.setValue(QStringLiteral("midi/channel"), settings.channel);
    stored.setValue(QStringLiteral("audition/testNote"), settings.testNote);
    stored.setValue(QStringLiteral("audition/note"), settings.note);
    stored.setValue(QStringLiteral("audition/velocity"), settings.velocity);
    stored.setValue(QStringLiteral("audition/lengthMs"), settings.noteMs);
    stored.setValue(QStringLiteral("live/changePauseMs"), settings.changePauseMs);
    stored.sync();
}

}  // namespace orbelune::ui
