// SPDX-License-Identifier: MIT
// Renaming a program: a new name in its 16 characters, every other bit kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "sysex/file_check.h"
#include "tools/outcome.h"

namespace orbelune::tools {

// Why a new name cannot be stored, or nothing: 1 to 16 printable ASCII
// characters (space to "~").
[[nodiscard]] // A character a name may hold: printable ASCII, 0x20 to 0x7E.
constexpr bool isNameCharacter(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

std::optional<reason::BadName> refusalOfName(std::string_view name);

// The dump with its program at position (from 0) renamed by
// model::Program::setName, every other bit as it was.
struct RenamedDump {
    model::Bytes dump;
    std::string oldName;
};
[[nodiscard]] std::optional<RenamedDump> renamedDump(std::span<const std::uint8_t> dump, sysex::DumpKind kind,
                                    std::size_t position, std::string_view name);

// Writes the dump, with the program at position renamed, over the
// destination, complete or not at all.
Outcome writeRenamedCopy(std::span<const std::uint8_t> dump, sysex::DumpKind kind, std::size_t position,
                         std::string_view name, const std::filesystem::path& destination);

}  // namespace orbelune::tools
