// SPDX-License-Identifier: MIT
// The DeepMind's own messages: the requests it answers, and how its answers
// are recognised. dd is the device ID (MIDI channel minus one).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/dump_layout.h"

namespace orbelune::midi {

inline constexpr std::uint8_t kProgramRequest = 0x01;
inline constexpr std::uint8_t kEditBufferRequest = 0x03;
inline constexpr std::uint8_t kBankRequest = 0x09;

// F0 00 20 32 20 dd 01 bb pp F7
model::Bytes programRequest(std::uint8_t device, std::uint8_t bank, std::uint8_t program);
// F0 00 20 32 20 dd 03 F7
model::Bytes editBufferRequest(std::uint8_t device);
// F0 00 20 32 20 dd 09 bb first last F7
model::Bytes bankRequest(std::uint8_t device, std::uint8_t bank, std::uint8_t first, std::uint8_t last);
// F0 7E 7F 06 01 F7: any device, identify yourself.
model::Bytes deviceInquiry();

// The device ID of a universal identity reply from a DeepMind
// (F0 7E nn 06 02 00 20 32 20 00 ...), or nothing for any other message.
std::optional<std::uint8_t> deepMindIdentity(std::span<const std::uint8_t> message);

}  // namespace orbelune::midi
