// SPDX-License-Identifier: MIT
// The words for every reason the library gives, as the window and the
// command line show them.
#pragma once

#include <string>

#include "library/check.h"
#include "library/repair.h"
#include "library/library_failure.h"
#include "library/marks_copies.h"
#include "tools/message.h"

namespace orbelune::library {

// What a check found, and what a repair could not save, each in a line.
std::string wordsOf(const CheckFinding& finding);
std::string wordsOf(const Unsaved& lost);
// What to do about a library found damaged, in the words both front ends end with.
std::string repairAdvice();
tools::Message messageFor(const RepairFailure& failure);

tools::Message messageFor(const LibraryFailure& failure);
tools::Message messageFor(const LibraryOutcome& outcome);
// A warning: the change that wanted the copy is made all the same.
tools::Message messageFor(const MarksCopyFailure& failure);

}  // namespace orbelune::library
