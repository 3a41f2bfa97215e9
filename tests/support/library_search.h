// SPDX-License-Identifier: MIT
// A test's look at what a library holds, whatever the marks: every program
// whose name holds a text, hidden or not.
#pragma once

#include <string>
#include <vector>

#include "library/search.h"

namespace orbelune::testing {

inline std::vector<library::ProgramRow> programsNamed(library::Library& library, const std::string& text) {
    library::ProgramQuery query;
    query.text = text;
    query.withHidden = true;
    return library::find(library, query);
}

}  // namespace orbelune::testing
