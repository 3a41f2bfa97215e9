// SPDX-License-Identifier: MIT
// The DeepMind's own messages: the requests it answers, and how its answers
// are recognised. dd is the device ID (MIDI channel minus one).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/dump_layout.h"

namespace orbelune::midi {

inline constexpr std::uint8_t kProgramRequest = 0x01;
inline constexpr std::uint8_t kEditBufferRequest = 0x03;
inline constexpr std::uint8_t kBankRequest = 0x09;
inline constexpr std::uint8_t kBankNamesRequest = 0x0A;
inline constexpr std::uint8_t kBankNamesDump = 0x0B;
// A bank's names: 128 names of 16 characters, packed as program data is.
inline constexpr std::size_t kNameCharacters = 16;
inline constexpr std::size_t kBankNameCharacters = 128 * kNameCharacters;

// F0 00 20 32 20 dd 01 bb pp F7
model::Bytes programRequest(std::uint8_t device, std::uint8_t bank, std::uint8_t program);
// F0 00 20 32 20 dd 03 F7
model::Bytes editBufferRequest(std::uint8_t device);
// F0 00 20 32 20 dd 09 bb first last F7
model::Bytes bankRequest(std::uint8_t device, std::uint8_t bank, std::uint8_t first, std::uint8_t last);
// F0 00 20 32 20 dd 0A bb F7
model::Bytes bankNamesRequest(std::uint8_t device, std::uint8_t bank);
// F0 7E 7F 06 01 F7: any device, identify yourself.
model::Bytes deviceInquiry();

// Whether the message is one of the requests above, for any device: only an
// editor sends them, never a DeepMind, so one that comes in is what
// Orbelune sent coming back.
bool isRequest(std::span<const std::uint8_t> message);

// The device ID of a universal identity reply from a DeepMind
// (F0 7E nn 06 02 00 20 32 20 00 ...), or nothing for any other message.
std::optional<std::uint8_t> deepMindIdentity(std::span<const std::uint8_t> message);

struct BankNames {
    std::uint8_t device;
    std::uint8_t bank;
    // 128 names of 16 characters each, as the synth keeps them.
    std::vector<std::string> names;
};
// The names of a bank names dump, F0 00 20 32 20 dd 0B vv bb, the packed
// characters, F7; nothing for any other message. The layout is the
// manual's and not checked on a synth, so any packed length that carries
// the 2,048 characters is taken, and what follows them is not read.
std::optional<BankNames> bankNamesIn(std::span<const std::uint8_t> message);

}  // namespace orbelune::midi
