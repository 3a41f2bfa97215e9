// SPDX-License-Identifier: MIT
#include "sysex/load_rules.h"

#include <utility>

#include "sysex/repair.h"

namespace orbelune::sysex {

using namespace orbelune::model;
namespace {

// Decides whether a checked dump suits the use asked for, and gets a loadable path for it. A
// refusal from the gate passes straight through; otherwise the rule of the use picks accept,
// repair or refuse from the dump's kind, length and padding. The check-only calls keep just the
// refusal, while loading acts on the verdict and writes a repaired copy where one is needed.
LoadDecision refuse(FileFailure failure) { return {LoadVerdict::Refuse, std::move(failure)}; }

LoadDecision acceptOrRepair(const FileCheck& check) {
    return {check.padded ? LoadVerdict::RepairFirst : LoadVerdict::Accept, std::nullopt};
}

// Program files and edit buffers both pass; only a bank is turned away.
LoadDecision decideProgramChange(const FileCheck& check) {
    if (check.kind == DumpKind::Bank) {
        return refuse(reason::BankInsteadOfProgram{});
    }
    return acceptOrRepair(check);
}

LoadDecision decideBank(const FileCheck& check) {
    if (check.kind == DumpKind::Program) {
        return refuse(reason::ProgramInsteadOfBank{});
    }
    if (check.kind == DumpKind::EditBuffer) {
        return refuse(reason::EditBufferInsteadOfBank{});
    }
    // A repaired copy is never longer than a full bank, so only a file that
    // is too long before repair stays too long after it.
    if (*check.length > kLargestBankFile) {
        return refuse(reason::BankTooLong{});
    }
    return acceptOrRepair(check);
}

LoadDecision decideCollection(const FileCheck& check) {
    if (check.kind == DumpKind::Bank) {
        return refuse(reason::BankAddedAsProgram{});
    }
    // With banks gone, a length past kRecordSize means a padded dump, such as 291 + 22 = 313
    // bytes. It is refused here, not repaired.
    if (*check.length > kRecordSize) {
        return refuse(reason::PaddedProgramAdded{});
    }
    return {LoadVerdict::Accept, std::nullopt};
}

// An edit buffer's copy takes the program name too.
std::string_view repairedCopyName(DumpKind kind) {
    return kind == DumpKind::Bank ? kRepairedBankName : kRepairedProgramName;
}

}  // namespace

LoadDecision decideLoad(const FileCheck& check, DumpUse use) {
    // Must come first: the rules below read the length, which is empty when the file could not be
    // read.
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

CheckedDump judged(FileCheck check, std::optional<DumpUse> use) {
    // Decided before check is moved into the result. Without a use, the dump is judged by its own
    // kind.
    LoadDecision decision = decideLoad(check, use.value_or(useOfItsKind(check)));
    // The verdict is dropped, so a dump that needs repair counts as passed, like one accepted as
    // it is.
    return {std::move(check), std::move(decision.refusal)};
}

CheckedDump checkDumpFor(const std::filesystem::path& file, DumpUse use) { return judged(checkFile(file), use); }

// A refused check also lands on ProgramChange, which does no harm, as decideLoad returns its
// refusal before looking at the use.
DumpUse useOfItsKind(const FileCheck& check) {
    return check.kind == DumpKind::Bank ? DumpUse::Bank : DumpUse::ProgramChange;
}

CheckedDump checkDumpAsItIs(const std::filesystem::path& file) { return judged(checkFile(file), std::nullopt); }

LoadedDump loadDump(const std::filesystem::path& file, DumpUse use, PrivateTempFolder& repairs) {
    return loadDump(file, checkFile(file), use, repairs);
}

// The third value returned is the path to load: the file itself, its repaired copy, or nothing
// when the fourth holds a reason.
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
    // Only padded dumps get here, and a bank past the largest length was refused before, so
    // check.dump holds the bytes without padding. They are written before check is moved away.
    Result<std::filesystem::path, FileFailure> repaired = writeRepairedCopy(check.dump, repairs, repairedCopyName(check.kind));
    if (!repaired) return {file, std::move(check), std::nullopt, repaired.failure()};
    return {file, std::move(check), std::move(repaired.value()), std::nullopt};
}

}  // namespace orbelune::sysex
