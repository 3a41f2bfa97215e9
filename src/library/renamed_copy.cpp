// SPDX-License-Identifier: MIT
#include "library/renamed_copy.h"

#include "sysex/load_rules.h"
#include "tools/destination_rules.h"
#include "tools/renamer.h"

namespace orbelune::library {

tools::Outcome renameIntoCopy(Library& library, const ProgramRow& row, std::string_view name,
                              const std::filesystem::path& destination) {
    if (std::optional<sysex::Message> refusal = tools::refusalOfName(name)) return *refusal;
    if (tools::destinationOverwritesSource(destination, row.file, row.file)) return tools::sameFileRefusal();
    const sysex::CheckedDump checked = sysex::checkDumpAsItIs(row.file);
    if (checked.refusal) return *checked.refusal;
    const tools::Outcome written =
        tools::writeRenamedCopy(checked.check.dump, checked.check.kind, row.position, name, destination);
    if (tools::succeeded(written)) library.add({destination});
    return written;
}

}  // namespace orbelune::library
