// SPDX-License-Identifier: MIT
// A tool's write of its destination, told as the user reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "tools/outcome.h"

namespace orbelune::tools {

// A destination that is a device, a pipe or a folder is never replaced.
reason::NotARegularFile notARegularFile(const std::filesystem::path& destination);

// Why the destination could not be written, known before anything is done:
// a device, a pipe or a folder, or a folder that is missing or not writable.
// Nothing when a write may go ahead. For work that cannot be done twice,
// such as asking the synth for a bank.
[[nodiscard]] std::optional<ToolFailure> refusalToWrite(const std::filesystem::path& destination);

// Replaces the destination with the bytes (complete or not at all) and gives
// the success, the refusal of a destination that is no file, or the failure
// with the destination and the system's words.
// A tool that words the failure to replace an existing file apart gives it
// as failureToReplace.
Outcome replaceDestination(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                           model::Success success, ToolFailure failure = reason::CannotWriteDestination{},
                           std::optional<ToolFailure> failureToReplace = {});

}  // namespace orbelune::tools
