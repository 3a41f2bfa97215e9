// SPDX-License-Identifier: MIT
#include "model/program.h"

#include <algorithm>

#include "model/name_text.h"
#include "model/packing.h"

namespace orbelune::model {

namespace {

// The fingerprints cover this many bytes from the data start: a whole
// protocol-07 record's packed data. Libraries keep fingerprints, so how they
// are made never changes.
constexpr std::size_t kFingerprintedBytes = kRecordSize - kProgramDataStart - 1;  // 280

// The name's places in a program dump, as the layout lists them, are where
// the packing puts data bytes 223..238.
constexpr bool namePlacesAgree() {
    for (std::size_t i = 0; i < kNameLength; ++i) {
        if (kProgramDataStart + packedPlaceOf(kNameFirstDataByte + i).low != kNamePositions[i]) return false;
    }
    return true;
}
// Checked while compiling: a change to either the packing or the listed name positions that makes
// them disagree stops the build.
static_assert(namePlacesAgree());

// FNV-1a over 64 bits, byte by byte: the same everywhere, and fast enough
// for a library of thousands of banks.
class Fnv1a {
public:
    void add(std::uint8_t byte) {
        // FNV-1a takes the byte in before it multiplies; the other order would be plain FNV-1 and
        // give different fingerprints. The unsigned product wraps modulo 2^64, as the hash
        // requires.
        hash_ ^= byte;
        hash_ *= 0x100000001B3ULL;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

}  // namespace

Program::Program(ProgramForm form, Bytes bytes) : form_(form), bytes_(std::move(bytes)) {}

// Only the type byte decides the form. A message too short to have one, or of another type, is
// held as a program dump.
Program Program::fromMessage(std::span<const std::uint8_t> message) {
    const bool editBuffer = message.size() > kMessageTypeOffset && message[kMessageTypeOffset] == kEditBufferDumpType;
    return {editBuffer ? ProgramForm::EditBuffer : ProgramForm::ProgramDump, Bytes(message.begin(), message.end())};
}

std::optional<std::uint8_t> Program::byteAt(std::size_t offset) const {
    if (offset >= bytes_.size()) return std::nullopt;
    return bytes_[offset];
}

// An offset past the end is ignored, so a short message is never made longer.
void Program::setByte(std::size_t offset, std::uint8_t value) {
    if (offset < bytes_.size()) bytes_[offset] = value;
}

std::optional<std::uint8_t> Program::bank() const {
    if (isEditBuffer()) return std::nullopt;
    return byteAt(kBankOffset);
}

// An edit buffer has no bank or number bytes: what stands at these offsets there belongs to other
// content, so it is neither read nor set.
std::optional<std::uint8_t> Program::number() const {
    if (isEditBuffer()) return std::nullopt;
    return byteAt(kProgramOffset);
}

void Program::setBank(std::uint8_t bank) {
    if (!isEditBuffer()) setByte(kBankOffset, bank);
}

void Program::setNumber(std::uint8_t number) {
    if (!isEditBuffer()) setByte(kProgramOffset, number);
}

std::size_t Program::dataEnd() const {
    // A message that ends before its data gives an empty range. This keeps the subtraction in
    // dataSize() from wrapping around.
    if (bytes_.size() <= dataStart()) return dataStart();
    return bytes_.back() == kSysExEnd ? bytes_.size() - 1 : bytes_.size();
}

std::size_t Program::dataSize() const { return unpackedSize(dataEnd() - dataStart()); }

// Reads one byte in place, with the same result as data()[index] but without unpacking the rest.
std::optional<std::uint8_t> Program::dataByte(std::size_t index) const {
    // An index below dataSize() has both its low byte and its group's first byte within the
    // message, so the reads below need no further check.
    if (index >= dataSize()) return std::nullopt;
    const PackedPlace place = packedPlaceOf(index);
    const std::uint8_t low = bytes_[dataStart() + place.low] & 0x7F;
    const bool high = (bytes_[dataStart() + place.highByte] & place.highMask) != 0;
    return static_cast<std::uint8_t>(low | (high ? 0x80 : 0x00));
}

Bytes Program::data() const {
    if (bytes_.size() <= dataStart()) return {};
    return unpack(std::span<const std::uint8_t>(bytes_).subspan(dataStart(), dataEnd() - dataStart()));
}

// Tells the caller whether the data reach this parameter, where setDataByte would drop the value
// silently. The value is not checked against the parameter's range.
bool Program::setParameter(std::size_t number, std::uint8_t value) {
    if (number >= dataSize()) return false;
    setDataByte(number, value);
    return true;
}

void Program::setDataByte(std::size_t index, std::uint8_t value) {
    if (index >= dataSize()) return;
    const PackedPlace place = packedPlaceOf(index);
    std::uint8_t& low = bytes_[dataStart() + place.low];
    std::uint8_t& high = bytes_[dataStart() + place.highByte];
    // Bit 7 of the packed byte is no data bit: it stays as found.
    low = static_cast<std::uint8_t>((low & 0x80) | (value & 0x7F));
    // Sets or clears just this byte's bit, as the other bits here belong to its neighbours in the
    // group.
    high = static_cast<std::uint8_t>((value & 0x80) != 0 ? high | place.highMask : high & ~place.highMask);
}

NameBytes Program::nameBytes() const {
    NameBytes name;
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const std::size_t at = dataStart() + packedPlaceOf(kNameFirstDataByte + i).low;
        // In a message cut short the name ends with the last character present.
        if (at >= bytes_.size()) break;
        if (!isNamePadding(bytes_[at])) name.bytes[name.length++] = static_cast<char>(bytes_[at]);
    }
    return name;
}

void Program::setName(std::string_view name) {
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const PackedPlace place = packedPlaceOf(kNameFirstDataByte + i);
        const std::size_t at = dataStart() + place.low;
        if (at >= bytes_.size()) break;
        // The rest of the field is filled with spaces, so nothing of a longer old name remains;
        // characters beyond the field are not used.
        bytes_[at] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
        std::uint8_t& high = bytes_[dataStart() + place.highByte];
        // The top bit is kept apart from the character, so a bit left by the old name must be
        // cleared as well.
        high = static_cast<std::uint8_t>(high & ~place.highMask);
    }
}

// Makes two hashes in one pass: full takes each byte as it is, and sound takes it with the name's
// bits cleared, so programs that differ only in name share the sound value.
Fingerprints Program::fingerprints() const {
    const std::size_t start = dataStart();
    const std::size_t end = std::min(bytes_.size(), start + kFingerprintedBytes);
    // What the name owns in each byte: the whole of a character, one bit of
    // a high-bit byte.
    std::array<std::uint8_t, kFingerprintedBytes> nameBits{};
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const PackedPlace place = packedPlaceOf(kNameFirstDataByte + i);
        nameBits[place.low] = 0xFF;
        // The masks add up where name bytes share a group. Data byte 223 owns 0x40 of packed byte
        // 248, bytes 224 to 230 together own 0x7F of byte 256, and the bits outside the mask still
        // count for the sound.
        nameBits[place.highByte] |= place.highMask;
    }
    Fnv1a sound, full;
    for (std::size_t at = start; at < end; ++at) {
        const std::uint8_t byte = bytes_[at];
        full.add(byte);
        // A name byte is hashed as 0 and not skipped, so the bytes after it keep their place in
        // the sequence.
        sound.add(static_cast<std::uint8_t>(byte & ~nameBits[at - start]));
    }
    return {sound.value(), full.value()};
}

// A program dump is copied with its bank and number replaced. An edit buffer gets the two bytes
// inserted after its header, which moves its data to where a program dump holds them.
Program Program::asProgramDump(std::uint8_t bank, std::uint8_t number) const {
    if (!isEditBuffer()) {
        Program program = *this;
        program.setBank(bank);
        program.setNumber(number);
        return program;
    }
    // The header is cut to the message's length, so a very short message does not make the
    // iterators run past its end.
    const auto header = static_cast<std::ptrdiff_t>(std::min(bytes_.size(), kBankOffset));
    Bytes bytes(bytes_.begin(), bytes_.begin() + header);
    if (bytes.size() > kMessageTypeOffset) bytes[kMessageTypeOffset] = kProgramDumpType;
    bytes.push_back(bank);
    bytes.push_back(number);
    bytes.insert(bytes.end(), bytes_.begin() + header, bytes_.end());
    return {ProgramForm::ProgramDump, std::move(bytes)};
}

// The reverse of asProgramDump: removes the bytes between the header and the data, so the bank and
// number are lost.
Program Program::asEditBuffer() const {
    if (isEditBuffer()) return *this;
    Bytes bytes = bytes_;
    if (bytes.size() > kMessageTypeOffset) bytes[kMessageTypeOffset] = kEditBufferDumpType;
    const auto from = static_cast<std::ptrdiff_t>(std::min(bytes.size(), kBankOffset));
    // Both ends are limited to the message's length; in a message shorter than the header they
    // meet and nothing is erased.
    const auto to = static_cast<std::ptrdiff_t>(std::min(bytes.size(), kProgramDataStart));
    bytes.erase(bytes.begin() + from, bytes.begin() + to);
    return {ProgramForm::EditBuffer, std::move(bytes)};
}

}  // namespace orbelune::model
