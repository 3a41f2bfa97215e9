// SPDX-License-Identifier: MIT
// The byte layout shared by every DeepMind 6/12/12D program and bank dump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orbelune::model {

using Bytes = std::vector<std::uint8_t>;

// One program travels as one SysEx message of this many bytes; a bank is
// these records back to back with nothing between them.
inline constexpr std::size_t kRecordSize = 291;
// An editor connected while capturing adds one message of this size before
// the dump and one after it.
inline constexpr std::size_t kExtraMessageSize = 11;
inline constexpr std::size_t kPaddingSize = 2 * kExtraMessageSize;
inline constexpr std::size_t kShortestFile = 12;
inline constexpr std::size_t kLargestProgramFile = kRecordSize + kPaddingSize;  // 313
inline constexpr std::size_t kRecordsPerBank = 128;
inline constexpr std::size_t kFullBankSize = kRecordsPerBank * kRecordSize;     // 37248
inline constexpr std::size_t kLargestBankFile = kFullBankSize + kPaddingSize;  // 37270

static_assert(kLargestProgramFile == 313);
static_assert(kFullBankSize == 37248);
static_assert(kLargestBankFile == 37270);

inline constexpr std::uint8_t kSysExStart = 0xF0;
inline constexpr std::uint8_t kSysExEnd = 0xF7;

// F0 = SysEx start, 00 20 32 = Behringer, 20 = DeepMind 6/12/12D.
inline constexpr std::array<std::uint8_t, 5> kHeader{kSysExStart, 0x00, 0x20, 0x32, 0x20};
inline constexpr std::size_t kModelIdOffset = 4;
// The MIDI receive channel minus one.
inline constexpr std::size_t kDeviceIdOffset = 5;
// What the message is; only these two carry a program.
inline constexpr std::size_t kMessageTypeOffset = 6;
inline constexpr std::uint8_t kProgramDumpType = 0x02;
inline constexpr std::uint8_t kEditBufferDumpType = 0x04;
// The synth's SysEx protocol: 06 on early firmware, 07 later.
inline constexpr std::size_t kProtocolVersionOffset = 7;
inline constexpr std::uint8_t kOlderProtocol = 0x06;
// Its packed data are two bytes shorter: a whole program dump of it has an
// edit buffer's length.
inline constexpr std::size_t kOlderProtocolShortfall = 2;
// 0..7 for banks "A".."H".
inline constexpr std::size_t kBankOffset = 8;
// Program number inside the bank, stored 0-based.
inline constexpr std::size_t kProgramOffset = 9;

// The program data from byte 10 on are packed 7 bits to the byte in groups of
// eight: the first byte of each group carries the high bits of the next seven.
// The 16 name characters therefore skip the high-bit bytes at 266, 274 and 282.
inline constexpr std::array<std::size_t, 16> kNamePositions{
    265, 267, 268, 269, 270, 271, 272, 273, 275, 276, 277, 278, 279, 280, 281, 283};

// The synth sends the sound being edited as an edit-buffer dump: a program
// dump without its bank and program bytes, so every later byte stands two
// places earlier.
inline constexpr std::size_t kEditBufferSize = kRecordSize - 2;  // 289
static_assert(kEditBufferSize == 289);

inline constexpr int kBankCount = 8;
inline constexpr int kLowestProgramNumber = 1;
inline constexpr int kHighestProgramNumber = 128;
inline constexpr int kLowestChannel = 1;
inline constexpr int kHighestChannel = 16;

// "A".."H" for bytes 0..7; any other byte has no letter.
constexpr std::optional<char> bankLetter(std::uint8_t bankByte) {
    if (bankByte >= kBankCount) return std::nullopt;
    return static_cast<char>('A' + bankByte);
}

constexpr std::optional<std::uint8_t> bankByteForLetter(std::string_view letter) {
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] >= 'A' + kBankCount) return std::nullopt;
    return static_cast<std::uint8_t>(letter[0] - 'A');
}

// Users see and type 1..128; records store 0..127.
constexpr int shownProgramNumber(std::uint8_t programByte) { return programByte + 1; }
constexpr std::uint8_t programByteForNumber(int number) {
    return static_cast<std::uint8_t>(number - 1);
}

// The device ID a dump carries is the MIDI channel 1..16 minus one.
constexpr std::uint8_t deviceByteForChannel(int channel) {
    return static_cast<std::uint8_t>(channel - 1);
}
constexpr int channelOfDeviceByte(std::uint8_t device) { return device + 1; }

constexpr std::size_t recordStart(std::size_t record) { return record * kRecordSize; }
constexpr std::size_t recordField(std::size_t record, std::size_t position) {
    return recordStart(record) + position;
}

// As many records as the length holds, a short last one included.
constexpr std::size_t recordCount(std::size_t length) {
    return (length + kRecordSize - 1) / kRecordSize;
}

}  // namespace orbelune::model
