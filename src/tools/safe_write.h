// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace orbelune::tools {

enum class WriteResult {
    Written,
    // Nothing could be written in the destination's folder.
    CannotCreate,
    // The new file was complete, but the file already there could not be replaced.
    CannotReplace,
};

// Writes the bytes to a new file in the destination's folder and puts it in
// place of the destination only once it is complete, so that a failure never
// leaves a half-written file and never loses the one that was there. After a
// failure the destination is as it was. A replaced file keeps its permissions.
WriteResult writeFileReplacing(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes);

// Creates the file exclusively, never replacing anything already there (not
// even a file made a moment before by someone else, nor through a link), and
// writes the bytes. False when the name is taken or the write failed; a file
// this call made is then removed again, so none is left half-written.
bool writeNewFile(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes);

}  // namespace orbelune::tools
