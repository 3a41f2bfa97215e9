// SPDX-License-Identifier: MIT
#include "support/dumps.h"

#include "model/program.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace orbelune::testing {

using namespace orbelune::model;

using namespace orbelune::sysex;

// Builds synth messages in memory, and reads and writes them as files for the tests. programRecord
// is the base: other builders cut, patch or join its bytes, and changes by data byte number go
// through model::Program. withHeader makes plain filler instead, and wholeDumpsOr chooses between
// that and a real bank by length. Files that cannot be read or written raise an exception, so a
// test stops at a bad fixture.
Bytes programRecord(std::uint8_t bank, std::uint8_t number, std::uint8_t device, std::string_view name) {
    Bytes record(kRecordSize);
    std::copy(kHeader.begin(), kHeader.end(), record.begin());
    record[kDeviceIdOffset] = device;
    record[kMessageTypeOffset] = kProgramDumpType;
    record[7] = 0x07;  // protocol version
    record[kBankOffset] = bank;
    record[kProgramOffset] = number;
    // The mask keeps the filler below 0x80, so no data byte reads as a status byte: byte 10 gets
    // 73, byte 11 gets 80. The name and the high-bit bytes are written over it afterwards.
    for (std::size_t i = 10; i < kRecordSize - 1; ++i) record[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0x7F);
    for (std::size_t i = 0; i < kNamePositions.size(); ++i) {
        record[kNamePositions[i]] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ';
    }
    // The high-bit bytes between the name characters, as a real bank has them.
    record[266] = 0x00;
    record[274] = 0x00;
    record[282] = 0x08;
    record[kRecordSize - 1] = 0xF7;
    return record;
}

Bytes editBuffer(std::string_view name, std::uint8_t device) {
    Bytes dump = programRecord(0, 0, device, name);
    // Bank and program bytes are neighbours, so one erase takes both and 291 bytes become 289. The
    // type byte lies before them and keeps its offset.
    dump.erase(dump.begin() + kBankOffset, dump.begin() + kProgramOffset + 1);
    dump[kMessageTypeOffset] = kEditBufferDumpType;
    return dump;
}

Bytes withSound(Bytes record, std::uint8_t sound) {
    // The filler puts (20 * 7 + 3) & 0x7F = 15 here, so a sound of 15 gives the record back
    // unchanged.
    record[20] = sound;
    return record;
}

Bytes withCategory(const Bytes& record, std::uint8_t category) {
    model::Program program = model::Program::fromMessage(record);
    program.setCategory(category);
    return program.bytes();
}

Bytes programOfSettings(std::uint8_t number, std::string_view name,
                        std::initializer_list<std::pair<std::size_t, std::uint8_t>> settings, std::uint8_t category) {
    model::Program program = model::Program::fromMessage(programRecord(0, number, 0, name));
    // The clearing must come before the settings, or it would wipe them. A setting at or past
    // kNameFirstDataByte changes a byte this loop leaves alone, and the category, set last, wins
    // over a setting of the same byte.
    for (std::size_t p = 0; p < model::kNameFirstDataByte; ++p) program.setParameter(p, 0);
    for (const auto& [p, value] : settings) program.setParameter(p, value);
    program.setCategory(category);
    return program.bytes();
}

Bytes ofProtocol06(Bytes message) {
    // Drops the two bytes before the last one, so F7 stays at the end.
    message.erase(message.end() - 3, message.end() - 1);
    message[model::kProtocolVersionOffset] = 0x06;
    return message;
}

Bytes joined(std::initializer_list<Bytes> records) {
    Bytes all;
    for (const Bytes& record : records) all.insert(all.end(), record.begin(), record.end());
    return all;
}

Bytes bankOfRecords(std::size_t count, std::uint8_t bank) {
    Bytes bankBytes;
    for (std::size_t k = 0; k < count; ++k) {
        // The number byte is k while the name counts from 1. Numbers stay 7-bit up to 128 records;
        // a 129th would get 0x80, a status byte.
        const Bytes record = programRecord(bank, static_cast<std::uint8_t>(k), 0,
                                           "Program " + std::to_string(k + 1));
        bankBytes.insert(bankBytes.end(), record.begin(), record.end());
    }
    return bankBytes;
}

std::vector<std::string> namesOfBankOfRecords(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t k = 1; k <= count; ++k) {
        std::string name = "Program " + std::to_string(k);
        // Padded to the 16 characters programRecord writes, so that the names compare equal.
        name.resize(kNamePositions.size(), ' ');
        names.push_back(name);
    }
    return names;
}

Bytes padded(const Bytes& dump) {
    static constexpr std::array<std::uint8_t, kExtraMessageSize> before{0xF0, 0x00, 0x20, 0x32, 0x20, 0x00,
                                                                        0x0B, 0x01, 0x02, 0x03, 0xF7};
    static constexpr std::array<std::uint8_t, kExtraMessageSize> after{0xF0, 0x00, 0x20, 0x32, 0x20, 0x00,
                                                                       0x0C, 0x04, 0x05, 0x06, 0xF7};
    // Room for both messages: 291 bytes become 313, with the dump starting at byte 11.
    Bytes result(dump.size() + kPaddingSize);
    std::copy(before.begin(), before.end(), result.begin());
    std::copy(dump.begin(), dump.end(), result.begin() + kExtraMessageSize);
    std::copy(after.begin(), after.end(), result.end() - kExtraMessageSize);
    return result;
}

Bytes withHeader(std::size_t length) {
    Bytes bytes(length);
    // The remainder stays below 0x70, so the filler holds no status byte and does not end with F7.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i % 0x70);
    std::copy_n(kHeader.begin(), std::min(length, kHeader.size()), bytes.begin());
    if (length > kMessageTypeOffset) bytes[kMessageTypeOffset] = kProgramDumpType;
    return bytes;
}

Bytes wholeDumpsOr(std::size_t length) {
    // A single record's length is left to withHeader: 582 gives two records, 291 gives filler.
    if (length > kRecordSize && length % kRecordSize == 0) return bankOfRecords(length / kRecordSize);
    return withHeader(length);
}

Bytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

ScratchFolder::ScratchFolder() {
    const auto made = folder_.path();
    if (!made) throw std::runtime_error("cannot make a scratch folder");
    path_ = *made;
}

// A file of the same name is replaced, which lets a test reuse one name in a loop.
std::filesystem::path ScratchFolder::write(std::string_view name, const Bytes& bytes) const {
    const std::filesystem::path file = path_ / name;
    writeFile(file, bytes);
    return file;
}

}  // namespace orbelune::testing
