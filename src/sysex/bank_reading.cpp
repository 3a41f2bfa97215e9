// SPDX-License-Identifier: MIT
#include "sysex/bank_reading.h"

#include <algorithm>

#include "sysex/file_bytes.h"
#include "sysex/sound_data.h"

namespace orbelune::sysex {

NameBytes programNameBytes(std::span<const std::uint8_t> record) { return programNameBytes(ProgramRecord{record}); }

std::string programName(std::span<const std::uint8_t> record) { return std::string(programNameBytes(record).view()); }

std::size_t bankRecordCount(std::span<const std::uint8_t> bank) {
    return std::min(recordCount(bank.size()), kRecordsPerBank);
}

std::span<const std::uint8_t> bankRecord(std::span<const std::uint8_t> bank, std::size_t k) {
    const std::size_t start = recordStart(k);
    return bank.subspan(start, std::min(recordStart(k + 1), bank.size()) - start);
}

std::vector<BankRecord> readBankRecords(std::span<const std::uint8_t> bank) {
    const std::size_t count = bankRecordCount(bank);
    std::vector<BankRecord> records;
    records.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::span<const std::uint8_t> record = bankRecord(bank, k);
        const std::size_t start = recordStart(k);
        records.push_back({static_cast<std::int64_t>(start), static_cast<std::int64_t>(start + record.size()),
                           programName(record)});
    }
    return records;
}

BankReading leggiBank(const std::filesystem::path& bancoInLettura) {
    const std::optional<Bytes> bank = readFilePrefix(bancoInLettura, kFullBankSize);
    if (!bank) {
        return {{}, noLongerReadable()};
    }
    return {readBankRecords(*bank), std::nullopt};
}

void RecordTable::store(const std::vector<BankRecord>& records) {
    const std::size_t count = std::min(records.size(), kRecordsPerBank);
    for (std::size_t i = 0; i < count; ++i) {
        offset_start[i] = records[i].offsetStart;
        offset_end[i] = records[i].offsetEnd;
        nomiPatch[i] = records[i].name;
    }
}

}  // namespace orbelune::sysex
