// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace orbelune::tools {

// Writes the bytes to a new file in the destination's folder and puts it in
// place of the destination only once it is complete, so that a failure never
// leaves a half-written file and never loses the one that was there.
// False when anything failed; the destination is then as it was.
bool writeFileReplacing(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes);

}  // namespace orbelune::tools
