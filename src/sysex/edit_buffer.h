// SPDX-License-Identifier: MIT
// Edit-buffer dumps: the sound being edited, a program without a slot.
#pragma once

#include <cstdint>
#include <span>

#include "sysex/record_format.h"

namespace orbelune::sysex {

// A whole edit-buffer dump: the DeepMind header, type 0x04, 289 bytes, F7 last.
bool isEditBuffer(std::span<const std::uint8_t> dump);

// The program dump that stores the edit buffer at a slot: type 0x02, the bank
// and program bytes put in after byte 7, every other byte kept.
Bytes programFromEditBuffer(std::span<const std::uint8_t> editBuffer, std::uint8_t bankByte,
                            std::uint8_t programByte);

}  // namespace orbelune::sysex
