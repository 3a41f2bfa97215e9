// SPDX-License-Identifier: MIT
// One DeepMind program, as the bytes it was found in: a program dump (a slot
// of a bank) or an edit-buffer dump (the sound being edited, with no slot).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/dump_layout.h"

namespace orbelune::model {

enum class ProgramForm { ProgramDump, EditBuffer };

// The data are packed from this byte of a program dump on; an edit buffer
// holds the same data two bytes earlier, having no bank and number bytes.
inline constexpr std::size_t kProgramDataStart = kProgramOffset + 1;
inline constexpr std::size_t kEditBufferDataStart = kProgramDataStart - 2;

// Data bytes (unpacked) that mean something to the synth's program screen.
inline constexpr std::size_t kNameFirstDataByte = 223;
inline constexpr std::size_t kNameLength = kNamePositions.size();
inline constexpr std::size_t kCategoryDataByte = 240;

// A name of at most 16 bytes, kept without an allocation, for reading many.
struct NameBytes {
    std::array<char, kNameLength> bytes{};
    std::size_t length = 0;
    std::string_view view() const { return {bytes.data(), length}; }
};

struct Fingerprints {
    // The sound alone: the data with every name character and its high bit
    // taken out, so that one sound under two names matches.
    std::uint64_t sound = 0;
    // The data as they are, name included.
    std::uint64_t full = 0;
};

// Every reading tolerates bytes of any length: a field the bytes do not
// reach reads as nothing, and a setter leaves it alone. Every setter changes
// only the bits of its field.
class Program {
public:
    // The form is given by where the bytes come from, not guessed: a 289-byte
    // program dump of the older protocol has an edit buffer's length.
    Program(ProgramForm form, Bytes bytes);
    // By the message type byte: 04 is an edit buffer, anything else is read
    // as a program dump.
    static Program fromMessage(std::span<const std::uint8_t> message);

    ProgramForm form() const { return form_; }
    bool isEditBuffer() const { return form_ == ProgramForm::EditBuffer; }
    const Bytes& bytes() const { return bytes_; }

    // The header: the device ID is the MIDI channel minus one; the bank byte
    // is 0..7 for "A".."H" and the number 0..127. An edit buffer has neither.
    std::optional<std::uint8_t> deviceId() const { return byteAt(kDeviceIdOffset); }
    std::optional<std::uint8_t> messageType() const { return byteAt(kMessageTypeOffset); }
    std::optional<std::uint8_t> protocolVersion() const { return byteAt(kProtocolVersionOffset); }
    std::optional<std::uint8_t> bank() const;
    std::optional<std::uint8_t> number() const;

    // The name: its 16 character bytes as stored, in order and as far as the
    // bytes reach, with every 0x00 dropped and nothing trimmed (the synth pads
    // names with spaces). A byte above 0x7E is kept as it is; front ends show
    // each byte as the Unicode character of its value (name_text.h). The
    // characters' top bits, which a rename clears, are not part of the name.
    NameBytes nameBytes() const;
    std::string name() const { return std::string(nameBytes().view()); }

    // Data byte 240: None, Bass, Pad ... as the synth's program screen shows.
    std::optional<std::uint8_t> category() const { return dataByte(kCategoryDataByte); }

    Fingerprints fingerprints() const;

    // Where the packed data start in the bytes, and how many data bytes
    // they carry (the F7 that ends a whole message is not data).
    std::size_t dataStart() const { return isEditBuffer() ? kEditBufferDataStart : kProgramDataStart; }
    std::size_t dataSize() const;
    std::optional<std::uint8_t> dataByte(std::size_t index) const;
    Bytes data() const;

    // Writes the name padded with spaces to 16 characters and clears the
    // characters' top bits. The name must have 1 to 16 printable ASCII
    // characters (tools/renamer.h checks).
    void setName(std::string_view name);
    void setCategory(std::uint8_t category) { setDataByte(kCategoryDataByte, category); }
    // Nothing on an edit buffer, which has no bank or number.
    void setBank(std::uint8_t bank);
    void setNumber(std::uint8_t number);
    void setDeviceId(std::uint8_t deviceId) { setByte(kDeviceIdOffset, deviceId); }
    void setDataByte(std::size_t index, std::uint8_t value);
    // One parameter of the sound (parameters.h) is the data byte of its
    // number: nothing where the data do not reach it.
    std::optional<std::uint8_t> parameter(std::size_t number) const { return dataByte(number); }
    // One parameter of the sound (parameters.h): its data byte alone, with
    // any value; the range is the caller's to check. False, and nothing
    // changed, when the data do not reach it.
    bool setParameter(std::size_t number, std::uint8_t value);

    // The same sound as a program dump at a slot, or as an edit buffer:
    // message type and the bank and number bytes change, every data bit is kept.
    Program asProgramDump(std::uint8_t bank, std::uint8_t number) const;
    Program asEditBuffer() const;

    bool operator==(const Program&) const = default;

private:
    std::optional<std::uint8_t> byteAt(std::size_t offset) const;
    void setByte(std::size_t offset, std::uint8_t value);
    std::size_t dataEnd() const;

    ProgramForm form_;
    Bytes bytes_;
};

}  // namespace orbelune::model
