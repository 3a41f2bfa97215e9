// SPDX-License-Identifier: MIT
#include "library/renamed_copy.h"

#include "library/adding.h"
#include "library/program_of_row.h"
#include "tools/destination_rules.h"
#include "tools/renamer.h"

namespace orbelune::library {

LibraryOutcome renameIntoCopy(Library& library, const ProgramRow& row, std::string_view name,
                              const std::filesystem::path& destination) {
    if (std::optional<tools::reason::BadName> refusal = tools::refusalOfName(name)) return tools::ToolFailure(*refusal);
    if (tools::destinationOverwritesSource(destination, row.file, row.file)) return tools::ToolFailure(tools::sameFileRefusal());
    const auto checked = fileOfRow(row);
    if (!checked) {
        // Brought up to date, so that the window shows what the file holds;
        // what the add finds is shown there, and the answer here is the same.
        [[maybe_unused]] const AddReport updated = add(library, {row.file});
        return checked.failure();
    }
    const tools::Outcome written =
        tools::writeRenamedCopy(checked->check.dump, checked->check.kind, row.position, name, destination);
    if (!written) return written.failure();
    // The copy is written whatever the library says; a copy it could not
    // take is said, not dropped.
    const AddReport added = add(library, {destination});
    if (added.refused.empty()) return written.value();
    return model::Success{.what = model::Done::ProgramRenamedNotIndexed, .subject = added.refused.front().second};
}

}  // namespace orbelune::library
