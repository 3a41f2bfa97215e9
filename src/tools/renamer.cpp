// SPDX-License-Identifier: MIT
#include "tools/renamer.h"

#include <algorithm>
#include <string>

#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::sysex;

std::optional<Message> refusalOfName(std::string_view name) {
    const bool printable =
        std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (!name.empty() && name.size() <= kNamePositions.size() && printable) return std::nullopt;
    return Message{"Error",
                   twoLines("Sorry, a program name has 1 to 16 characters, letters, digits, spaces and the "
                            "signs of a plain keyboard (ASCII).",
                            "Nothing was changed."),
                   MessageKind::Error};
}

Bytes renamedRecord(const ProgramRecord& record, std::string_view name) {
    Bytes renamed(record.bytes.begin(), record.bytes.end());
    for (std::size_t i = 0; i < kNamePositions.size(); ++i) {
        const std::size_t at = record.namePosition(i);
        if (at >= renamed.size()) break;
        renamed[at] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
        const HighBit high = highBitOf(at, record.dataStart());
        renamed[high.byte] = static_cast<std::uint8_t>(renamed[high.byte] & ~high.mask);
    }
    return renamed;
}

Message noSuchProgram(std::size_t position, std::size_t programs) {
    return {"Error",
            "Sorry, there is no program " + std::to_string(position + 1) + " in this file: it holds " +
                std::to_string(programs) + (programs == 1 ? " program" : " programs"),
            MessageKind::Error};
}

std::optional<Renaming> renamedDump(std::span<const std::uint8_t> dump, DumpKind kind, std::size_t position,
                                    std::string_view name) {
    const std::vector<ProgramRecord> records = programRecords(dump, kind);
    if (position >= records.size()) return std::nullopt;
    const ProgramRecord& record = records[position];
    Renaming renaming{Bytes(dump.begin(), dump.end()), programName(record)};
    const Bytes renamed = renamedRecord(record, name);
    const auto offset = static_cast<std::size_t>(record.bytes.data() - dump.data());
    std::copy(renamed.begin(), renamed.end(), renaming.dump.begin() + static_cast<std::ptrdiff_t>(offset));
    return renaming;
}

Outcome writeRenamedCopy(std::span<const std::uint8_t> dump, DumpKind kind, std::size_t position,
                         std::string_view name, const std::filesystem::path& destination) {
    if (std::optional<Message> refusal = refusalOfName(name)) return *refusal;
    const std::optional<Renaming> renaming = renamedDump(dump, kind, position, name);
    if (!renaming) return noSuchProgram(position, programRecords(dump, kind).size());
    return replaceDestination(destination, renaming->dump,
                              {"Success!", twoLines("Everything OK!", "Program renamed successfully"),
                               MessageKind::Success},
                              cannotWriteDestination());
}

}  // namespace orbelune::tools
