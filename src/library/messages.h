// SPDX-License-Identifier: MIT
// The words for every reason the library gives, as the window and the
// command line show them.
#pragma once

#include "library/library_failure.h"
#include "library/marks_copies.h"
#include "tools/message.h"

namespace orbelune::library {

tools::Message messageFor(const LibraryFailure& failure);
tools::Message messageFor(const LibraryOutcome& outcome);
// A warning: the change that wanted the copy is made all the same.
tools::Message messageFor(const MarksCopyFailure& failure);

}  // namespace orbelune::library
