// SPDX-License-Identifier: MIT
// The one way every front end takes a file in: the gate, what the load does
// with its verdict, and the repair of a padded dump.
#pragma once

#include <filesystem>
#include <optional>

#include "sysex/file_check.h"
#include "sysex/private_temp_folder.h"

namespace orbelune::sysex {

enum class DumpUse {
    // The Program Changer: a program or an edit buffer, padded ones repaired.
    ProgramChange,
    // The four bank tabs: a bank, a padded one repaired, a longer one refused.
    Bank,
    // The Bank Creator's add and drop: a plain program or edit buffer; a
    // padded one is refused, not repaired, so that the user cleans it with
    // the Program Changer.
    Collection,
};

enum class LoadVerdict {
    Refuse,
    Accept,
    // A padded dump: take it in through its repaired copy.
    RepairFirst,
};

struct [[nodiscard]] LoadDecision {
    LoadVerdict verdict;
    // Set exactly when the verdict is Refuse.
    std::optional<FileFailure> refusal;
};

LoadDecision decideLoad(const FileCheck& check, DumpUse use);

// A file read once and judged for a use, with nothing written: what a front
// end that works from the bytes read needs.
struct [[nodiscard]] CheckedDump {
    // The dump to work from, without its padding, is check.dump.
    FileCheck check;
    // Set exactly when the use refuses the file.
    std::optional<FileFailure> refusal;
};

CheckedDump checkDumpFor(const std::filesystem::path& file, DumpUse use);

// A check made of bytes already read, judged for the use, or without one
// for the use of its own kind (useOfItsKind).
CheckedDump judged(FileCheck check, std::optional<DumpUse> use);

// The use a file's own kind goes with: a bank's for a bank, the Program
// Changer's for a program or an edit buffer. For tools that take either.
DumpUse useOfItsKind(const FileCheck& check);
CheckedDump checkDumpAsItIs(const std::filesystem::path& file);

struct [[nodiscard]] LoadedDump {
    // The file as given.
    std::filesystem::path source;
    FileCheck check;
    // What the tool reads from now on, set when the file was taken in: the
    // file itself, or the repaired copy of a padded one.
    std::optional<std::filesystem::path> readable;
    // Why the file was refused, or why its repair failed.
    std::optional<FileFailure> refusal;
};

// Reads the file once, decides by its content whether this use takes it in,
// and writes the repaired copy of a padded dump into the folder, for a front
// end that reads the file again when the user goes on.
LoadedDump loadDump(const std::filesystem::path& file, DumpUse use, PrivateTempFolder& repairs);

// The same for a file whose check is already at hand, without reading it again.
LoadedDump loadDump(const std::filesystem::path& file, FileCheck check, DumpUse use, PrivateTempFolder& repairs);

}  // namespace orbelune::sysex
