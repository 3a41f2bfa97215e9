// SPDX-License-Identifier: MIT
#include "library/program_of_row.h"

#include "sysex/bank_reading.h"

namespace orbelune::library {

// Reads a row's file again and hands on the file, or the one program, only while the fingerprint
// taken at the add still matches.
model::Result<sysex::CheckedDump, LibraryFailure> fileOfRow(const ProgramRow& row) {
    sysex::CheckedDump checked = sysex::checkDumpAsItIs(row.file);
    const std::vector<model::Program> programs = sysex::programsOf(checked.check.dump, checked.check.kind);
    // The position is checked before it is used as an index: with 10 programs left, position 10
    // already fails here.
    if (checked.refusal || row.position >= programs.size() || programs[row.position].fingerprints().full != row.full) {
        return reason::FileChanged{.position = row.position, .fileName = row.file.filename().string()};
    }
    return checked;
}

model::Result<model::Program, LibraryFailure> programOfRow(const ProgramRow& row) {
    auto file = fileOfRow(row);
    if (!file) return file.failure();
    return std::move(sysex::programsOf(file->check.dump, file->check.kind)[row.position]);
}

}  // namespace orbelune::library
