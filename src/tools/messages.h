// SPDX-License-Identifier: MIT
// The words for every reason a routine gives: the window's exact titles,
// texts and kinds, which the command line prints on one line. The one map
// from reason to message.
#pragma once

#include <optional>
#include <string>

#include "model/result.h"
#include "tools/message.h"
#include "tools/outcome.h"

namespace orbelune::tools {

// With the file and the system's words as its detail when the system refused.
tools::Message messageFor(const ToolFailure& failure);
tools::Message messageFor(const sysex::FileFailure& failure);
tools::Message messageFor(const model::ParameterFailure& failure);
tools::Message messageFor(const model::Success& success);
tools::Message messageFor(const Outcome& outcome);

// The text alone, its lines joined by a space: for a list of files refused.
std::string textOnOneLine(const ToolFailure& failure);

// The message with the system's words as its detail, when there are some.
inline tools::Message withSystemDetail(tools::Message message, const std::optional<model::SystemWords>& system) {
    if (system && !system->words.empty()) message.detail = systemDetail(system->file.string(), system->words);
    return message;
}

}  // namespace orbelune::tools
