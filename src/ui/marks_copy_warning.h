// SPDX-License-Identifier: MIT
// A change of marks or sets is said in a window with the warning of its copy
// beside the library not written, where it was not: the change is made all
// the same, and a copy the user counts on is missing.
#pragma once

#include <QString>

#include "library/library.h"

namespace orbelune::ui {

// The words the window says of the change, followed by the warning; only
// the warning where the change itself goes unsaid, and nothing then without one.
QString withMarksCopyWarning(library::Library& library, const QString& said);

}  // namespace orbelune::ui
