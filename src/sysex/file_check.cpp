// SPDX-License-Identifier: MIT
#include "sysex/file_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "sysex/file_bytes.h"
#include "sysex/repair.h"

namespace orbelune::sysex {

using namespace orbelune::model;

namespace {

// Bytes 1..3 carry the maker's ID; byte 4 the model.
constexpr std::size_t kMakerIdEnd = kModelIdOffset;

FileCheck refused(std::optional<std::uintmax_t> length, FileFailure failure) {
    return {DumpKind::Refused, length, std::move(failure), false, {}};
}

// A padded length whose extra bytes are not an editor's messages: cutting 11
// bytes off each end would cut into the dump itself.
reason::NotEditorPadding notEditorPadding(std::uintmax_t length) {
    const bool program = length <= kLargestProgramFile;
    return {.extraBytes = length - (program ? kRecordSize : kFullBankSize), .ofAProgram = program};
}

bool startsWithHeader(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kHeader.size() && std::equal(kHeader.begin(), kHeader.end(), bytes.begin());
}

// Whether the bytes hold a status byte (0x80 or above). Eight bytes at a
// time: every file and every message passes here, and a bank is 37 KB.
bool holdsAStatusByte(std::span<const std::uint8_t> data) {
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    std::size_t i = 0;
    // Thirty-two bytes joined before one test, then eight at a time.
    for (; i + 32 <= data.size(); i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, data.data() + i, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3]) & kTopBits) != 0) return true;
    }
    for (; i + 8 <= data.size(); i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, data.data() + i, 8);
        if ((eight & kTopBits) != 0) return true;
    }
    return std::any_of(data.begin() + static_cast<std::ptrdiff_t>(i), data.end(), [](std::uint8_t b) { return b >= 0x80; });
}

// F0, data bytes below 0x80 only, F7: one message, not the edges of two.
bool isOneMessage(std::span<const std::uint8_t> message) {
    if (message.size() < 2 || message.front() != kSysExStart || message.back() != kSysExEnd) return false;
    return !holdsAStatusByte(message.subspan(1, message.size() - 2));
}

// The first status byte after a dump's F0 that does not end it: an F7 as
// its last byte ends it, and a dump cut short has none.
std::optional<std::size_t> statusByteInside(std::span<const std::uint8_t> dump) {
    if (dump.size() < 2) return std::nullopt;
    const std::size_t end = dump.back() == kSysExEnd ? dump.size() - 1 : dump.size();
    const std::span<const std::uint8_t> data = dump.subspan(1, end - 1);
    if (!holdsAStatusByte(data)) return std::nullopt;
    const auto found = std::find_if(data.begin(), data.end(), [](std::uint8_t b) { return b >= 0x80; });
    return static_cast<std::size_t>(found - data.begin()) + 1;
}

// The length of a whole dump of the program's kind and protocol: the older
// protocol's packed data are two bytes shorter.
std::size_t wholeLengthOf(ProgramForm form, std::span<const std::uint8_t> dump) {
    const bool older = dump.size() > kProtocolVersionOffset && dump[kProtocolVersionOffset] == kOlderProtocol;
    const std::size_t whole = form == ProgramForm::EditBuffer ? kEditBufferSize : kRecordSize;
    return older ? whole - kOlderProtocolShortfall : whole;
}

// One 11-byte DeepMind message, the dump from its header on, then one
// 11-byte message from F0 to F7: what an editor leaves around a capture.
bool hasEditorPadding(std::span<const std::uint8_t> file) {
    if (file.size() <= kPaddingSize) return false;
    const auto before = file.first(kExtraMessageSize);
    const auto dump = file.subspan(kExtraMessageSize, file.size() - kPaddingSize);
    const auto after = file.last(kExtraMessageSize);
    return isOneMessage(before) && startsWithHeader(before) && startsWithHeader(dump) && isOneMessage(after);
}

// A bank is whole program dumps back to back. Anything else in it (a stray
// byte, a newline a transfer tool appended, a record cut short or with a
// status byte inside) would be copied into every file made from it, or sent
// to the synth, as if it were a program. The first record that is not one:
std::optional<reason::NotWholeRecords> brokenRecordOf(std::span<const std::uint8_t> bank) {
    for (std::size_t start = 0, k = 0; start < bank.size(); start += kRecordSize, ++k) {
        const auto record = bank.subspan(start, std::min(kRecordSize, bank.size() - start));
        const bool last = start + kRecordSize >= bank.size();
        if (!isWholeProgramDump(record)) return reason::NotWholeRecords{.record = k, .length = record.size(), .last = last};
    }
    return std::nullopt;
}

}  // namespace

const char* kindName(DumpKind kind) {
    switch (kind) {
        case DumpKind::Program: return "program";
        case DumpKind::EditBuffer: return "edit-buffer";
        case DumpKind::Bank: return "bank";
        case DumpKind::Refused: break;
    }
    return "refused";
}

std::optional<reason::NotAWholeDump> whyNotWhole(const Program& program) {
    const Bytes& dump = program.bytes();
    const std::size_t whole = wholeLengthOf(program.form(), dump);
    const std::uint8_t type = program.isEditBuffer() ? kEditBufferDumpType : kProgramDumpType;
    if (dump.size() == whole && startsWithHeader(dump) && dump[kMessageTypeOffset] == type && isOneMessage(dump)) {
        return std::nullopt;
    }
    return reason::NotAWholeDump{.length = dump.size(),
                                 .wholeLength = whole,
                                 .statusByteAt = statusByteInside(dump),
                                 .editBuffer = program.isEditBuffer()};
}

bool fitsInABank(const Program& program) {
    // Checked as the record the bank would hold.
    if (program.isEditBuffer()) {
        return isWholeEditBuffer(program.bytes()) && isWholeProgramDump(program.asProgramDump(0, 0).bytes());
    }
    return isWholeProgramDump(program.bytes());
}

bool isWholeEditBuffer(std::span<const std::uint8_t> dump) {
    return dump.size() == kEditBufferSize && startsWithHeader(dump) && dump[kMessageTypeOffset] == kEditBufferDumpType &&
           isOneMessage(dump);
}

bool isWholeProgramDump(std::span<const std::uint8_t> record) {
    return record.size() == kRecordSize && isOneMessage(record) && startsWithHeader(record) &&
           record[kMessageTypeOffset] == kProgramDumpType;
}

FileCheck classifyDump(std::uintmax_t length, Bytes bytes) {
    if (length < kShortestFile || bytes.size() < kShortestFile) return refused(length, reason::TooShort{});
    for (std::size_t i = 0; i < kMakerIdEnd; ++i) {
        if (bytes[i] != kHeader[i]) return refused(length, reason::NotSysEx{});
    }
    if (bytes[kModelIdOffset] != kHeader[kModelIdOffset]) return refused(length, reason::OtherBehringerModel{});

    const bool padded = isPaddedProgram(length) || isPaddedBank(length);
    if (padded && !hasEditorPadding(bytes)) return refused(length, notEditorPadding(length));
    // Nothing loads a file longer than the largest bank; its first record is still checked.
    Bytes dump;
    if (padded) {
        dump = withoutPadding(bytes);
    } else if (length <= kLargestBankFile) {
        dump = std::move(bytes);
    }
    // The bytes were moved into the dump, except for a file too long to load.
    const std::uint8_t type = (dump.empty() ? bytes : dump)[kMessageTypeOffset];

    if (type == kEditBufferDumpType) {
        if (dump.size() != kEditBufferSize || dump.back() != kSysExEnd) {
            return refused(length, reason::BrokenEditBuffer{dump.empty() ? length : dump.size()});
        }
        if (const std::optional<std::size_t> status = statusByteInside(dump)) {
            return refused(length, reason::NotAWholeDump{.length = dump.size(), .wholeLength = kEditBufferSize,
                                                         .statusByteAt = status, .editBuffer = true});
        }
        return {DumpKind::EditBuffer, length, std::nullopt, padded, std::move(dump)};
    }
    if (type != kProgramDumpType) return refused(length, reason::NotAProgramMessage{type});
    const DumpKind kind = length <= kLargestProgramFile ? DumpKind::Program : DumpKind::Bank;
    if (kind == DumpKind::Bank) {
        if (std::optional<reason::NotWholeRecords> broken = brokenRecordOf(dump)) return refused(length, *broken);
    } else if (const std::optional<std::size_t> status = statusByteInside(dump)) {
        // A program shorter than a whole one is taken as it is, as it always
        // has been; two messages run together are not one program.
        return refused(length, reason::NotAWholeDump{.length = dump.size(),
                                                     .wholeLength = wholeLengthOf(ProgramForm::ProgramDump, dump),
                                                     .statusByteAt = status, .editBuffer = false});
    }
    return {kind, length, std::nullopt, padded, std::move(dump)};
}

FileCheck classifyDump(std::uintmax_t length, std::span<const std::uint8_t> bytes) {
    return classifyDump(length, Bytes(bytes.begin(), bytes.end()));
}

FileCheck checkFile(const std::filesystem::path& file) {
    std::string why;
    std::uintmax_t size = 0;
    std::optional<Bytes> bytes = readFilePrefix(file, kLargestBankFile + 1, &why, &size);
    if (!bytes) {
        return refused(std::nullopt, reason::Unreadable{{.file = file, .words = why}});
    }
    // What was read is the truth for a short file; a long one may have grown
    // past what was read, and its size counts.
    const std::uintmax_t length = bytes->size() > kLargestBankFile ? std::max<std::uintmax_t>(bytes->size(), size)
                                                                   : bytes->size();
    return classifyDump(length, std::move(*bytes));
}

}  // namespace orbelune::sysex
