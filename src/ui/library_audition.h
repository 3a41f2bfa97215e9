// SPDX-License-Identifier: MIT
// A program the library holds, heard: read from its file and sent to the
// synth's edit buffer on the Synth window's channel, through the session
// every window shares.
#pragma once

#include <QString>
#include <optional>

#include "library/program_row.h"

namespace orbelune::ui {

class Audition;
class WindowServices;

// Nothing when it went to the synth; else the words to say why not.
std::optional<QString> auditionLibraryProgram(const WindowServices& services, Audition& audition,
                                              const library::ProgramRow& row);

}  // namespace orbelune::ui
