// SPDX-License-Identifier: MIT
#include "cli/file_description.h"

#include "sysex/bank_reading.h"
#include "sysex/edit_buffer.h"
#include "sysex/file_check.h"
#include "sysex/load_rules.h"

namespace orbelune::cli {
namespace {

using namespace orbelune::sysex;

std::string kindName(const FileCheck& check) {
    const std::string prefix = check.padded ? "padded-" : "";
    switch (check.kind) {
        case DumpKind::Program:
            return prefix + "program";
        case DumpKind::EditBuffer:
            return prefix + "edit-buffer";
        case DumpKind::Bank:
            return prefix + "bank";
        case DumpKind::Refused:
            break;
    }
    return "refused";
}

ProgramDescription describeRecord(std::span<const std::uint8_t> record) {
    ProgramDescription program{std::nullopt, std::nullopt, programNameBytes(record)};
    if (record.size() > kBankOffset) program.bank = bankLetter(record[kBankOffset]);
    if (record.size() > kProgramOffset) program.number = shownProgramNumber(record[kProgramOffset]);
    return program;
}

void describeContent(const FileCheck& check, FileDescription& description) {
    const Bytes& dump = check.dump;
    description.device = dump[kDeviceIdOffset];
    if (check.kind == DumpKind::EditBuffer) {
        // No slot: the name is read where a program dump of it would hold it.
        description.programs = {{std::nullopt, std::nullopt, programNameBytes(programFromEditBuffer(dump, 0, 0))}};
        return;
    }
    const std::size_t count = bankRecordCount(dump);
    description.programs.reserve(count);
    for (std::size_t k = 0; k < count; ++k) description.programs.push_back(describeRecord(bankRecord(dump, k)));
}

}  // namespace

FileDescription describeFile(const std::string& file, const std::string& shownAs) {
    FileDescription description;
    description.file = shownAs.empty() ? file : shownAs;

    const FileCheck check = controllaProgConFurbata(file);
    description.length = check.length;
    // Taken as the load of its own kind would take it.
    const LoadDecision decision = decideLoad(check, useOfItsKind(check));
    if (decision.verdict == LoadVerdict::Refuse) {
        description.kind = "refused";
        description.refusal = decision.refusal;
        return description;
    }
    description.kind = kindName(check);
    describeContent(check, description);
    return description;
}

}  // namespace orbelune::cli
