// SPDX-License-Identifier: MIT
// What each kind of load does with the gate's verdict, shared by every front end.
#pragma once

#include <optional>

#include "sysex/file_check.h"
#include "sysex/message.h"

namespace orbelune::sysex {

enum class LoadVerdict {
    Refuse,
    Accept,
    // A padded dump: take it in through its repaired copy.
    RepairFirst,
};

struct LoadDecision {
    LoadVerdict verdict;
    // Set exactly when the verdict is Refuse.
    std::optional<Message> refusal;
};

// The Program Changer's load: program files only, padded ones repaired.
LoadDecision decideProgramLoad(const FileCheck& check);

// The load of the four bank tabs: bank files only, padded ones repaired,
// longer ones refused.
LoadDecision decideBankLoad(const FileCheck& check);

// The Bank Creator's add and drop: plain program files only; a padded one is
// refused, not repaired, so that the user cleans it with the Program Changer.
LoadDecision decideBankCreatorAdd(const FileCheck& check);

}  // namespace orbelune::sysex
