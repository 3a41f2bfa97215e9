// SPDX-License-Identifier: MIT
// Feeds arbitrary files through the gate, the load rules, the repair and the
// bank reading, and checks what must hold for any file a user can pick.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <span>

#include "sysex/bank_reading.h"
#include "sysex/file_bytes.h"
#include "sysex/file_check.h"
#include "sysex/load_rules.h"
#include "sysex/repair.h"

using namespace orbelune::sysex;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Random bytes rarely reach bank lengths or a valid header, so the input may
// ask for them: byte 0 bit 0 forces the DeepMind header, bytes 1 and 2 pick a
// length up to a little beyond the largest bank, and the remaining bytes are
// repeated to fill it. Bit 1 of byte 0 takes the input as it is instead.
Bytes shapeInput(std::span<const std::uint8_t> input) {
    if (input.size() < 3 || (input[0] & 2) != 0) return Bytes(input.begin(), input.end());
    const std::size_t length = (input[1] | (input[2] << 8)) % (kLargestBankFile + 64);
    const auto body = input.subspan(3);
    Bytes file(length);
    for (std::size_t i = 0; i < length && !body.empty(); ++i) file[i] = body[i % body.size()];
    if ((input[0] & 1) != 0) std::copy_n(kHeader.begin(), std::min(length, kHeader.size()), file.begin());
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PrivateTempFolder inputs;
    static PrivateTempFolder repairs;
    static const std::filesystem::path file = inputs.path().value() / "input.syx";

    const Bytes bytes = shapeInput(std::span(data, size));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    const FileCheck check = controllaProgConFurbata(file);
    require(check.length == bytes.size());
    require(check.kind == classifyDump(bytes.size(), bytes).kind);
    require(check.refusal.has_value() == (check.kind == DumpKind::Refused));
    require(check.kind != DumpKind::Program || bytes.size() <= kLargestProgramFile);

    for (const LoadDecision& decision :
         {decideProgramLoad(check), decideBankLoad(check), decideBankCreatorAdd(check)}) {
        require(decision.refusal.has_value() == (decision.verdict == LoadVerdict::Refuse));
    }

    const RepairOutcome repair = correggiBank(file, repairs);
    if (bytes.size() <= kLargestBankFile) {
        require(repair.repaired.has_value());
        const std::optional<Bytes> copy = readFilePrefix(*repair.repaired, kLargestBankFile);
        require(copy == withoutPadding(bytes));
    } else {
        require(repair.failure.has_value());
    }

    const BankReading reading = leggiBank(file);
    require(!reading.failure);
    require(reading.records.size() == std::min(recordCount(bytes.size()), kRecordsPerBank));
    for (const BankRecord& record : reading.records) {
        require(record.offsetStart < record.offsetEnd);
        require(record.offsetEnd <= static_cast<std::int64_t>(bytes.size()));
        require(record.name.size() <= kNamePositions.size());
        require(record.name.find('\0') == std::string::npos);
    }
    RecordTable table;
    table.store(reading.records);
    return 0;
}
