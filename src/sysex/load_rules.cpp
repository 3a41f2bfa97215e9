// SPDX-License-Identifier: MIT
#include "sysex/load_rules.h"

#include <utility>

#include "sysex/repair.h"

namespace orbelune::sysex {

using namespace orbelune::model;
namespace {

LoadDecision refuse(Message message) { return {LoadVerdict::Refuse, std::move(message)}; }

LoadDecision acceptOrRepair(const FileCheck& check) {
    return {check.padded ? LoadVerdict::RepairFirst : LoadVerdict::Accept, std::nullopt};
}

LoadDecision decideProgramChange(const FileCheck& check) {
    if (check.kind == DumpKind::Bank) {
        return refuse({"Error",
                       twoLines("Sorry, you are trying to load a bank instead of a program.",
                                "Try selecting another file."),
                       MessageKind::Error});
    }
    return acceptOrRepair(check);
}

LoadDecision decideBank(const FileCheck& check) {
    if (check.kind == DumpKind::Program) {
        return refuse(
            {"Error", "Sorry, you are trying to load a program instead of a bank", MessageKind::Error});
    }
    if (check.kind == DumpKind::EditBuffer) {
        return refuse({"Error",
                       twoLines("Sorry, you are trying to load an edit buffer instead of a bank.",
                                "Load it in the Program Changer, or add it to the Bank Creator."),
                       MessageKind::Error});
    }
    // A repaired copy is never longer than a full bank, so only a file that
    // is too long before repair stays too long after it.
    if (*check.length > kLargestBankFile) {
        return refuse({"Unhandled format",
                       "Sorry, the bank you're trying to load has far more SysEx messages than expected.",
                       MessageKind::Warning});
    }
    return acceptOrRepair(check);
}

LoadDecision decideCollection(const FileCheck& check) {
    if (check.kind == DumpKind::Bank) {
        return refuse({"Error", "Sorry, you've added a bank and not a program", MessageKind::Error});
    }
    if (*check.length > kRecordSize) {
        return refuse({"Error",
                       twoLines("The program you've added has more SysEx messages than expected.",
                                "I suggest you to re-save it using the Program Changer tool."),
                       MessageKind::Warning});
    }
    return {LoadVerdict::Accept, std::nullopt};
}

std::string_view repairedCopyName(DumpKind kind) {
    return kind == DumpKind::Bank ? kRepairedBankName : kRepairedProgramName;
}

}  // namespace

LoadDecision decideLoad(const FileCheck& check, DumpUse use) {
    if (check.kind == DumpKind::Refused) return refuse(*check.refusal);
    switch (use) {
        case DumpUse::ProgramChange:
            return decideProgramChange(check);
        case DumpUse::Bank:
            return decideBank(check);
        case DumpUse::Collection:
            break;
    }
    return decideCollection(check);
}

CheckedDump checkDumpFor(const std::filesystem::path& file, DumpUse use) {
    FileCheck check = checkFile(file);
    LoadDecision decision = decideLoad(check, use);
    return {std::move(check), std::move(decision.refusal)};
}

DumpUse useOfItsKind(const FileCheck& check) {
    return check.kind == DumpKind::Bank ? DumpUse::Bank : DumpUse::ProgramChange;
}

CheckedDump checkDumpAsItIs(const std::filesystem::path& file) {
    FileCheck check = checkFile(file);
    LoadDecision decision = decideLoad(check, useOfItsKind(check));
    return {std::move(check), std::move(decision.refusal)};
}

LoadedDump loadDump(const std::filesystem::path& file, DumpUse use, PrivateTempFolder& repairs) {
    return loadDump(file, checkFile(file), use, repairs);
}

LoadedDump loadDump(const std::filesystem::path& file, FileCheck check, DumpUse use, PrivateTempFolder& repairs) {
    const LoadDecision decision = decideLoad(check, use);
    switch (decision.verdict) {
        case LoadVerdict::Refuse:
            return {file, std::move(check), std::nullopt, decision.refusal};
        case LoadVerdict::Accept:
            return {file, std::move(check), file, std::nullopt};
        case LoadVerdict::RepairFirst:
            break;
    }
    RepairOutcome repair = writeRepairedCopy(check.dump, repairs, repairedCopyName(check.kind));
    return {file, std::move(check), std::move(repair.repaired), std::move(repair.failure)};
}

}  // namespace orbelune::sysex
