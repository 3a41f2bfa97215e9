// SPDX-License-Identifier: MIT
#include "app/app.h"

namespace orbelune {

App::App() : myTypes{sysExFileType()} {}

}  // namespace orbelune
