// SPDX-License-Identifier: MIT
#include "tools/renamer.h"

#include <algorithm>
#include <string>

#include "model/bank.h"
#include "sysex/bank_reading.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;
using namespace orbelune::sysex;

// Checks a new name, renames one program in a decoded copy of the dump, and writes the re-encoded
// dump to a destination. writeRenamedCopy takes these in order, so a refused name or position
// returns before the destination is touched. renamedDump does not check the name itself, so
// refusalOfName has to come first.
std::optional<reason::BadName> refusalOfName(std::string_view name) {
    const bool printable =
        std::all_of(name.begin(), name.end(), [](char c) { return isNameCharacter(static_cast<unsigned char>(c)); });
    if (!name.empty() && name.size() <= kNameLength && printable) return std::nullopt;
    return reason::BadName{};
}

std::optional<RenamedDump> renamedDump(std::span<const std::uint8_t> dump, DumpKind kind, std::size_t position,
                                       std::string_view name) {
    std::vector<model::Program> programs = programsOf(dump, kind);
    // Positions count from 0: with 128 programs, 127 is the last taken and 128 gives nothing.
    if (position >= programs.size()) return std::nullopt;
    RenamedDump renamed{{}, programs[position].name()};
    programs[position].setName(name);
    renamed.dump = dumpOf(std::move(programs), kind);
    return renamed;
}

Outcome writeRenamedCopy(std::span<const std::uint8_t> dump, DumpKind kind, std::size_t position,
                         std::string_view name, const std::filesystem::path& destination) {
    if (std::optional<reason::BadName> refusal = refusalOfName(name)) return *refusal;
    const std::optional<RenamedDump> renaming = renamedDump(dump, kind, position, name);
    // The dump is decoded again only on this path, to tell how many programs it holds.
    if (!renaming) return noSuchProgram(position, programsOf(dump, kind).size(), kind == DumpKind::Bank);
    return replaceDestination(destination, renaming->dump,
                              {Done::ProgramRenamed});
}

}  // namespace orbelune::tools
