// SPDX-License-Identifier: MIT
#include "cli/file_description.h"

#include "sysex/bank_reading.h"
#include "sysex/file_bytes.h"
#include "sysex/file_check.h"
#include "sysex/load_rules.h"
#include "sysex/repair.h"

namespace orbelune::cli {
namespace {

using namespace orbelune::sysex;

std::string kindName(DumpKind kind, LoadVerdict verdict) {
    const bool padded = verdict == LoadVerdict::RepairFirst;
    if (kind == DumpKind::Program) return padded ? "padded-program" : "program";
    return padded ? "padded-bank" : "bank";
}

void describeContent(const Bytes& dump, DumpKind kind, FileDescription& description) {
    if (kind == DumpKind::Program) {
        description.records = 1;
        description.names = {programName(dump)};
    } else {
        for (const BankRecord& record : readBankRecords(dump)) description.names.push_back(record.name);
        description.records = description.names.size();
    }
    description.bank = bankLetter(dump[kBankOffset]);
    description.number = shownProgramNumber(dump[kProgramOffset]);
    description.device = dump[kDeviceIdOffset];
}

}  // namespace

FileDescription describeFile(const std::string& file) {
    FileDescription description;
    description.file = file;

    const FileCheck check = controllaProgConFurbata(file);
    description.length = check.length;
    const LoadDecision decision =
        check.kind == DumpKind::Program ? decideProgramLoad(check) : decideBankLoad(check);
    if (decision.verdict == LoadVerdict::Refuse) {
        description.kind = "refused";
        description.refusal = decision.refusal;
        return description;
    }

    std::optional<Bytes> dump = readFilePrefix(file, kLargestBankFile);
    if (dump && decision.verdict == LoadVerdict::RepairFirst) dump = withoutPadding(*dump);
    // The file may have changed since the check; only whole headers are described.
    if (!dump || dump->size() < kShortestFile) {
        description.kind = "refused";
        description.refusal = noLongerReadable();
        return description;
    }
    description.kind = kindName(check.kind, decision.verdict);
    describeContent(*dump, check.kind, description);
    return description;
}

}  // namespace orbelune::cli
