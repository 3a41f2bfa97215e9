// SPDX-License-Identifier: MIT
#include "app/app.h"

#include "library/library.h"

namespace orbelune {

App::App() : myTypes{sysExFileType()}, libraryFile(library::defaultLibraryPath()) {}

}  // namespace orbelune
