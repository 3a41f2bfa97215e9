// SPDX-License-Identifier: MIT
#include "tools/outcome.h"

#include <string>

#include "tools/counted.h"

namespace orbelune::tools {

// Words the refusal for a position past the last program. Positions count from 0 but the user
// counts from 1, so position 4 reads "no program 5".
Outcome noSuchProgram(std::size_t position, std::size_t programs, bool inABank) {
    return {"Error",
            "Sorry, there is no program " + std::to_string(position + 1) + (inABank ? " in this bank" : " in this file") +
                ": it holds " + counted(programs, "program", "programs"),
            sysex::MessageKind::Error};
}

}  // namespace orbelune::tools
