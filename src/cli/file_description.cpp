// SPDX-License-Identifier: MIT
#include "cli/file_description.h"

#include "model/parameters.h"
#include "sysex/bank_reading.h"
#include "sysex/file_check.h"
#include "sysex/load_rules.h"
#include "tools/messages.h"

namespace orbelune::cli {
namespace {

using namespace orbelune::sysex;

std::string kindName(const FileCheck& check) {
    return (check.padded ? std::string("padded-") : std::string()) + sysex::kindName(check.kind);
}

// Bank letter and number start empty and are filled only when the program carries them, so a
// missing number stays distinct from any real one.
ProgramDescription describeProgram(const model::Program& program) {
    ProgramDescription description{std::nullopt, std::nullopt, program.nameBytes(), model::categoryText(program)};
    if (const std::optional<std::uint8_t> bank = program.bank()) description.bankLetter = model::bankLetter(*bank);
    if (const std::optional<std::uint8_t> number = program.number()) description.number = model::shownProgramNumber(*number);
    return description;
}

// front() needs at least one program, so this is called only once the load rules have not refused
// the file.
void describeContent(const FileCheck& check, FileDescription& description) {
    const std::vector<model::Program> programs = programsOf(check.dump, check.kind);
    description.device = programs.front().deviceId().value_or(0);
    description.programs.reserve(programs.size());
    for (const model::Program& program : programs) description.programs.push_back(describeProgram(program));
}

}  // namespace

FileDescription describeFile(const std::string& file, const FileCheck& check) {
    FileDescription description;
    description.file = file;
    description.length = check.length;
    // Taken as the load of its own kind would take it.
    const LoadDecision decision = decideLoad(check, useOfItsKind(check));
    // Only a refusal stops here; any other verdict is described as accepted. The programs then
    // stay empty and the device 0, so a reader must ask accepted() first.
    if (decision.verdict == LoadVerdict::Refuse) {
        description.kind = "refused";
        // Filling this in is what makes accepted() false. The dereference relies on a refusing
        // decision carrying its reason.
        description.refusal = tools::messageFor(*decision.refusal);
        return description;
    }
    description.kind = kindName(check);
    describeContent(check, description);
    return description;
}

}  // namespace orbelune::cli
