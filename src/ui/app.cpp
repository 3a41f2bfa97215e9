// SPDX-License-Identifier: MIT
#include "ui/app.h"

#include <cstdlib>

#include "library/library.h"

namespace orbelune {

namespace {

// $XDG_CONFIG_HOME/orbelune/synth.ini, else under ~/.config; never the
// current folder.
std::filesystem::path defaultSynthSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts: a relative value such as "conf" is ignored and HOME is tried
    // instead.
    if (config && *config == '/') return std::filesystem::path(config) / "orbelune" / "synth.ini";
    const char* home = std::getenv("HOME");
    // With no absolute HOME either, the path stays empty rather than relative.
    if (!home || *home != '/') return {};
    return std::filesystem::path(home) / ".config" / "orbelune" / "synth.ini";
}

}  // namespace

// myTypes is const, so this list is the only place to fill it.
App::App()
    : myTypes{sysExFileType()}, libraryFile(library::defaultLibraryPath()),
      synthSettingsFile(defaultSynthSettingsPath()) {}

}  // namespace orbelune
