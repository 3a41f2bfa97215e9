// SPDX-License-Identifier: MIT
#include "ui/app.h"

#include <cstdlib>

#include "library/library.h"

namespace orbelune {

namespace {

// $XDG_CONFIG_HOME/orbelune/NAME, else under ~/.config; never the current
// folder.
std::filesystem::path configPath(const char* name) {
    // Only an absolute value counts: "conf" or an empty one falls through to HOME. If HOME is not
    // absolute either, the path is empty, which for the settings files means nothing is
    // remembered.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return std::filesystem::path(config) / "orbelune" / name;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::filesystem::path(home) / ".config" / "orbelune" / name;
}

}  // namespace

App::App()
    : myTypes{sysExFileType()}, libraryFile(library::defaultLibraryPath()),
      synthSettingsFile(configPath("synth.ini")), windowSettingsFile(configPath("windows.ini")) {}

}  // namespace orbelune
