// SPDX-License-Identifier: MIT
#include "ui/library_audition.h"

#include <QCoreApplication>

#include "library/program_of_row.h"
#include "ui/audition.h"
#include "ui/synth_session.h"
#include "ui/synth_settings.h"
#include "ui/window_services.h"

namespace orbelune::ui {

// Checks for a chosen port before reading the row's program from its file, and returns the words
// for the first check that fails, with nothing played.
std::optional<QString> auditionLibraryProgram(const WindowServices& services, Audition& audition,
                                              const library::ProgramRow& row) {
    const auto tr = [](const char* text) { return QCoreApplication::translate("LibraryWindow", text); };
    if (!services.synthSession()->port().chosen()) return tr("Choose the synth in the Synth window first.");
    const auto program = library::programOfRow(row);
    if (!program) return tr("Its file changed since it was added: add it again.");
    // The channel is looked up in the settings at each call, so a changed one counts from the next
    // audition on.
    const int channel = rememberedSynth(services.app().synthSettingsFile, 1).channel;
    audition.play(program.value(), model::deviceByteForChannel(channel));
    return std::nullopt;
}

}  // namespace orbelune::ui
