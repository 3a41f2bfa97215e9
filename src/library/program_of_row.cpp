// SPDX-License-Identifier: MIT
#include "library/program_of_row.h"

#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"

namespace orbelune::library {

model::Result<model::Program> programOfRow(const ProgramRow& row) {
    const sysex::CheckedDump checked = sysex::checkDumpAsItIs(row.file);
    std::vector<model::Program> programs = sysex::programsOf(checked.check.dump, checked.check.kind);
    // The program the user saw, or nothing: a file changed since it was
    // added may hold another program at that position.
    if (checked.refusal || row.position >= programs.size() || programs[row.position].fingerprints().full != row.full) {
        return model::Failure{model::Reason::LibraryFileChanged, {row.position}, row.file.filename().string()};
    }
    return std::move(programs[row.position]);
}

}  // namespace orbelune::library
