// SPDX-License-Identifier: MIT
// Stopping a send part way leaves the synth with some new programs and some
// old ones, so every window that sends asks the same question first.
#pragma once

#include "ui/background_job.h"
#include "ui/seams.h"

namespace orbelune::ui {

// Asks whether to stop the send the job is running, saying how far it got;
// stops it and gives true when the user agrees.
bool mayStopSending(MessageDisplay& messages, BackgroundJob& send);

}  // namespace orbelune::ui
