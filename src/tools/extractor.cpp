// SPDX-License-Identifier: MIT
#include "tools/extractor.h"

#include "sysex/file_bytes.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;

using namespace orbelune::sysex;

// Copies one program's byte range out of a bank into a file. extractProgramFile reads the whole
// bank and hands it to extractProgram, which checks the range, writes it with replaceDestination
// and then calls the trace, if one was given.
Outcome extractProgramFile(const std::filesystem::path& bank, std::int64_t offsetStart, std::int64_t offsetEnd,
                   const std::filesystem::path& destination, const CopyTrace& trace) {
    const std::optional<Bytes> bytes = readWholeFile(bank, kLargestBankFile);
    if (!bytes) return cannotWriteDestination();
    return extractProgram(*bytes, offsetStart, offsetEnd, destination, trace);
}

Outcome extractProgram(std::span<const std::uint8_t> bank, std::int64_t offsetStart, std::int64_t offsetEnd,
                       const std::filesystem::path& destination, const CopyTrace& trace) {
    // Compared as signed numbers before the casts below, which would turn a negative offset into a
    // huge one. An empty range is refused too.
    if (offsetStart < 0 || offsetStart >= offsetEnd || offsetEnd > static_cast<std::int64_t>(bank.size())) {
        return cannotWriteDestination();
    }
    const auto record = bank.subspan(static_cast<std::size_t>(offsetStart),
                                                  static_cast<std::size_t>(offsetEnd - offsetStart));
    const Outcome outcome =
        replaceDestination(destination, record,
                           {Done::ProgramExtracted});
    if (trace && succeeded(outcome)) {
        // The positions are counted once the write has succeeded, not during it: a range from 10
        // to 13 gives 11, 12 and 13.
        for (std::int64_t position = offsetStart + 1; position <= offsetEnd; ++position) trace(position);
    }
    return outcome;
}

}  // namespace orbelune::tools
