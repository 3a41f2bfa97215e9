// SPDX-License-Identifier: MIT
#include "cli/source_acceptance.h"

#include "sysex/file_check.h"
#include "sysex/load_rules.h"
#include "sysex/repair.h"

namespace orbelune::cli {

using namespace orbelune::sysex;

// Turns a source path into a readable file or a refusal: the check feeds the load rules for the
// expected kind, whose verdict refuses, accepts or leaves a repair.
AcceptedSource acceptSource(const std::filesystem::path& source, Expected kind, PrivateTempFolder& temp) {
    const FileCheck check = controllaProgConFurbata(source);
    const LoadDecision decision = kind == Expected::Program ? decideProgramLoad(check) : decideBankLoad(check);
    if (decision.verdict == LoadVerdict::Refuse) return {std::nullopt, decision.refusal};
    if (decision.verdict == LoadVerdict::Accept) return {source, std::nullopt};

    // Reached on a verdict other than Refuse or Accept; a failed repair becomes the refusal.
    const RepairOutcome repair = kind == Expected::Program ? correggiProg(source, temp) : correggiBank(source, temp);
    if (repair.failure) return {std::nullopt, repair.failure};
    return {repair.repaired, std::nullopt};
}

}  // namespace orbelune::cli
