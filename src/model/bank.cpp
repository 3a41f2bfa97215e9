// SPDX-License-Identifier: MIT
#include "model/bank.h"

#include <algorithm>

namespace orbelune::model {

// Cuts a dump into one program per 291-byte record and joins the programs' messages back into one
// run of bytes, in the same order.
Bank::Bank(std::vector<Program> programs, BankOrigin origin)
    : programs_(std::move(programs)), origin_(std::move(origin)) {}

Bank Bank::fromDump(std::span<const std::uint8_t> dump, BankOrigin origin) {
    const std::size_t count = std::min(recordCount(dump.size()), kRecordsPerBank);
    std::vector<Program> programs;
    programs.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t start = recordStart(k);
        // A dump of 300 bytes counts as two records: the second starts at 291 and takes the 9
        // bytes left, as subspan must not reach past the end.
        const auto record = dump.subspan(start, std::min(kRecordSize, dump.size() - start));
        programs.emplace_back(ProgramForm::ProgramDump, Bytes(record.begin(), record.end()));
    }
    return {std::move(programs), std::move(origin)};
}

Bytes Bank::bytes() const {
    Bytes bytes;
    bytes.reserve(programs_.size() * kRecordSize);
    for (const Program& program : programs_) bytes.insert(bytes.end(), program.bytes().begin(), program.bytes().end());
    return bytes;
}

}  // namespace orbelune::model
