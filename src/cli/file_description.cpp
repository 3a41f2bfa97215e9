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

void describeContent(const FileCheck& check, FileDescription& description) {
    const Bytes& dump = check.dump;
    description.device = dump[kDeviceIdOffset];
    switch (check.kind) {
        case DumpKind::EditBuffer:
            // No slot: the name is read where a program dump of it would hold it.
            description.records = 1;
            description.names = {programName(programFromEditBuffer(dump, 0, 0))};
            return;
        case DumpKind::Program:
            description.records = 1;
            description.names = {programName(dump)};
            break;
        case DumpKind::Bank:
        case DumpKind::Refused:
            for (const BankRecord& record : readBankRecords(dump)) description.names.push_back(record.name);
            description.records = description.names.size();
            break;
    }
    description.bank = bankLetter(dump[kBankOffset]);
    description.number = shownProgramNumber(dump[kProgramOffset]);
}

}  // namespace

FileDescription describeFile(const std::string& file) {
    FileDescription description;
    description.file = file;

    const FileCheck check = controllaProgConFurbata(file);
    description.length = check.length;
    // Taken as the load of its own kind would take it.
    const LoadDecision decision =
        decideLoad(check, check.kind == DumpKind::Bank ? DumpUse::Bank : DumpUse::ProgramChange);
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
