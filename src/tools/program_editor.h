// SPDX-License-Identifier: MIT
// Editing one program of a dump: its name, its category and any parameter,
// every other bit kept. Every value is checked before anything is written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/parameters.h"
#include "sysex/file_check.h"
#include "tools/outcome.h"

namespace orbelune::tools {

// What the user asked for, as typed.
struct ProgramEdit {
    std::optional<std::string> name;
    // A category's name or number.
    std::optional<std::string> category;
    // "PARAMETER=VALUE": a parameter's number or name, a value in its range
    // or one of its labels. Applied in order: a later one wins.
    std::vector<std::string> settings;
};

// One value that changed, or was set to what it was.
struct EditedDump {
    model::Bytes dump;
    std::string oldName;
    std::string newName;
    std::vector<model::ParameterChange> changes;
};

// The dump with the program at position (from 0) edited, or the first
// refusal: a bad name, an unknown parameter, a value out of range or no
// label of its parameter, no such program.
model::Result<EditedDump, ToolFailure> editedDump(std::span<const std::uint8_t> dump, sysex::DumpKind kind, std::size_t position,
                                     const ProgramEdit& edit);

// Writes the edited dump over the destination, complete or not at all.
Outcome writeEditedCopy(const EditedDump& edited, const std::filesystem::path& destination);

}  // namespace orbelune::tools
