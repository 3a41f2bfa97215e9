// SPDX-License-Identifier: MIT
// Feeds arbitrary files through the gate, the loads, the repair and the
// bank reading, and checks what must hold for any file a user can pick.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <span>

#include "tools/record_table.h"
#include "model/program.h"
#include "sysex/bank_reading.h"
#include "sysex/file_bytes.h"
#include "sysex/file_check.h"
#include "sysex/load_rules.h"
#include "sysex/repair.h"
#include "require.h"

using namespace orbelune::model;
using namespace orbelune::sysex;

using orbelune::fuzzing::require;

namespace {

// The DeepMind header and the program dump type at the start of a message.
void stampDumpStart(Bytes& file, std::size_t at) {
    if (file.size() <= at + kMessageTypeOffset) return;
    std::copy(kHeader.begin(), kHeader.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    file[at + kMessageTypeOffset] = kProgramDumpType;
}

// Random bytes rarely reach bank lengths, a valid header or an editor's
// padding, so the input may ask for them: byte 0 bit 0 forces the DeepMind
// header and the program dump type, bit 2 the frame of an editor's two
// messages around the dump, bytes 1 and 2 pick a length up to a little beyond
// the largest bank, and the remaining bytes are repeated to fill it. Bit 1 of
// byte 0 takes the input as it is instead.
Bytes shapeInput(std::span<const std::uint8_t> input) {
    if (input.size() < 3 || (input[0] & 2) != 0) return Bytes(input.begin(), input.end());
    const std::size_t length = (input[1] | (input[2] << 8)) % (kLargestBankFile + 64);
    const auto body = input.subspan(3);
    Bytes file(length);
    for (std::size_t i = 0; i < length && !body.empty(); ++i) file[i] = body[i % body.size()];
    if ((input[0] & 1) != 0) stampDumpStart(file, 0);
    if ((input[0] & 4) != 0 && length > kPaddingSize + kMessageTypeOffset) {
        stampDumpStart(file, 0);
        file[kExtraMessageSize - 1] = kSysExEnd;
        stampDumpStart(file, kExtraMessageSize);
        file[length - kExtraMessageSize] = kSysExStart;
        file[length - 1] = kSysExEnd;
    }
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

    const FileCheck check = checkFile(file);
    require(check.length == bytes.size());
    require(check.kind == classifyDump(bytes.size(), bytes).kind);
    require(check.refusal.has_value() == (check.kind == DumpKind::Refused));
    require(check.kind != DumpKind::Program || bytes.size() <= kLargestProgramFile);
    require(!check.padded || check.dump == withoutPadding(bytes));
    if (check.kind != DumpKind::Refused && !check.padded && bytes.size() <= kLargestBankFile) {
        require(check.dump == bytes);
    }
    // Whatever a load takes in is a DeepMind program, bank or edit buffer.
    if (!check.dump.empty()) {
        require(std::equal(kHeader.begin(), kHeader.end(), check.dump.begin()));
        const std::uint8_t type = check.dump[kMessageTypeOffset];
        require(type == (check.kind == DumpKind::EditBuffer ? kEditBufferDumpType : kProgramDumpType));
    }
    if (check.kind == DumpKind::EditBuffer) {
        require(isWholeEditBuffer(check.dump));
        const Program buffer(ProgramForm::EditBuffer, check.dump);
        const Program stored = buffer.asProgramDump(1, 2);
        require(stored.bytes().size() == kRecordSize);
        require(stored.name() == buffer.name() && stored.data() == buffer.data());
    }

    // Every load reads exactly the dump that was checked, or nothing.
    for (const DumpUse use : {DumpUse::ProgramChange, DumpUse::Bank, DumpUse::Collection}) {
        const LoadedDump loaded = loadDump(file, use, repairs);
        require(loaded.refusal.has_value() != loaded.readable.has_value());
        if (loaded.readable) require(readFilePrefix(*loaded.readable, kLargestBankFile + 1) == check.dump);
    }

    const auto reading = readBankFile(file);
    require(reading.ok());
    require(reading->size() == std::min(recordCount(bytes.size()), kRecordsPerBank));
    for (const BankRecord& record : *reading) {
        require(record.offsetStart < record.offsetEnd);
        require(record.offsetEnd <= static_cast<std::int64_t>(bytes.size()));
        require(record.name.size() <= kNamePositions.size());
        require(record.name.find('\0') == std::string::npos);
    }
    orbelune::RecordTable table;
    table.store(*reading);
    return 0;
}
