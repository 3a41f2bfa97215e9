// SPDX-License-Identifier: MIT
#include "sysex/load_rules.h"

namespace orbelune::sysex {
namespace {

LoadDecision refuse(Message message) { return {LoadVerdict::Refuse, std::move(message)}; }

LoadDecision acceptOrRepair(bool padded) {
    return {padded ? LoadVerdict::RepairFirst : LoadVerdict::Accept, std::nullopt};
}

}  // namespace

LoadDecision decideProgramLoad(const FileCheck& check) {
    switch (check.kind) {
        case DumpKind::Refused:
            return refuse(*check.refusal);
        case DumpKind::Bank:
            return refuse({"Error",
                           twoLines("Sorry, you are trying to load a bank instead of a program.",
                                    "Try selecting another file."),
                           MessageKind::Error});
        case DumpKind::Program:
            break;
    }
    return acceptOrRepair(isPaddedProgram(*check.length));
}

LoadDecision decideBankLoad(const FileCheck& check) {
    switch (check.kind) {
        case DumpKind::Refused:
            return refuse(*check.refusal);
        case DumpKind::Program:
            return refuse({"Error", "Sorry, you are trying to load a program instead of a bank",
                           MessageKind::Error});
        case DumpKind::Bank:
            break;
    }
    // A repaired copy is never longer than a full bank, so only a file that
    // is too long before repair stays too long after it.
    if (*check.length > kLargestBankFile) {
        return refuse({"Unhandled format",
                       "Sorry, the bank you're trying to load has far more SysEx messages than expected.",
                       MessageKind::Warning});
    }
    return acceptOrRepair(isPaddedBank(*check.length));
}

LoadDecision decideBankCreatorAdd(const FileCheck& check) {
    switch (check.kind) {
        case DumpKind::Refused:
            return refuse(*check.refusal);
        case DumpKind::Bank:
            return refuse({"Error", "Sorry, you've added a bank and not a program", MessageKind::Error});
        case DumpKind::Program:
            break;
    }
    if (*check.length > kRecordSize) {
        return refuse({"Error",
                       twoLines("The program you've added has more SysEx messages than expected.",
                                "I suggest you to re-save it using the Program Changer tool."),
                       MessageKind::Warning});
    }
    return {LoadVerdict::Accept, std::nullopt};
}

}  // namespace orbelune::sysex
