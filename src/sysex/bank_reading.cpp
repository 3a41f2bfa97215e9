// SPDX-License-Identifier: MIT
#include "sysex/bank_reading.h"

#include <algorithm>

#include "sysex/file_bytes.h"

namespace orbelune::sysex {

using namespace orbelune::model;

// A program file takes the same path as a bank, as a bank of one record; an edit buffer lacks the
// bank and number bytes, so its form is named outright.
std::vector<Program> programsOf(std::span<const std::uint8_t> dump, DumpKind kind) {
    if (kind == DumpKind::EditBuffer) return {Program(ProgramForm::EditBuffer, Bytes(dump.begin(), dump.end()))};
    Bank bank = Bank::fromDump(dump);
    return std::move(bank.programs());
}

Bytes dumpOf(std::vector<Program> programs, DumpKind kind) {
    // Any count other than one is joined as a bank, even for an edit buffer's kind.
    if (kind == DumpKind::EditBuffer && programs.size() == 1) return programs.front().bytes();
    return Bank(std::move(programs)).bytes();
}

std::vector<BankRecord> readBankRecords(std::span<const std::uint8_t> bank) {
    std::vector<BankRecord> records;
    std::int64_t start = 0;
    const Bank read = Bank::fromDump(bank);
    for (const Program& program : read.programs()) {
        // Each record starts where the one before ended: two of 291 bytes give 0 to 291 and 291 to
        // 582.
        const auto end = start + static_cast<std::int64_t>(program.bytes().size());
        records.push_back({start, end, program.name()});
        start = end;
    }
    return records;
}

Result<std::vector<BankRecord>, FileFailure> readBankFile(const std::filesystem::path& bank) {
    std::string why;
    const std::optional<Bytes> bytes = readFilePrefix(bank, kFullBankSize, &why);
    // Only a missing value is a failure; an empty file still goes on to readBankRecords.
    if (!bytes) return reason::NoLongerReadable{{.file = bank, .words = why}};
    return readBankRecords(*bytes);
}

}  // namespace orbelune::sysex
