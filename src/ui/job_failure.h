// SPDX-License-Identifier: MIT
// Why work beside the window ended early: a MIDI link or the library failed,
// or something no routine foresaw, such as memory running out.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "library/library_failure.h"
#include "midi/midi_failure.h"
#include "tools/message.h"

namespace orbelune::ui {

namespace reason {

struct Unforeseen {
    // The words the exception came with.
    std::string systemWords;
};

}  // namespace reason

struct JobFailure {
    std::variant<midi::MidiFailure, library::LibraryFailure, reason::Unforeseen> why;
};

// How a job ended: by itself or by a cancel, or with a failure. A plain
// struct, so that a signal carries it without asking it to compare.
struct JobEnd {
    std::optional<JobFailure> failure;
};

tools::Message messageFor(const JobFailure& failure);

}  // namespace orbelune::ui
