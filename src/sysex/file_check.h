// SPDX-License-Identifier: MIT
// The gate every file passes before a tool takes it in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "sysex/message.h"
#include "sysex/record_format.h"

namespace orbelune::sysex {

// Classification by length alone, once the header names a DeepMind.
enum class DumpKind {
    Refused = 0,
    Program = 1,  // up to 313 bytes, plain or padded
    Bank = 2,     // 314 bytes or more: full, partial, padded or too long
};

struct FileCheck {
    DumpKind kind;
    // Unknown when the file could not be read at all.
    std::optional<std::uintmax_t> length;
    // Set exactly when kind is Refused.
    std::optional<Message> refusal;
};

// Decides from the file's length and its first bytes (at least the five of
// the header when the file has them).
FileCheck classifyDump(std::uintmax_t length, std::span<const std::uint8_t> head);

// Reads the length and header of the file and never changes it. A path that
// is not a readable regular file is refused too.
FileCheck controllaProgConFurbata(const std::filesystem::path& file);

constexpr bool isPaddedProgram(std::uintmax_t length) {
    return length > kRecordSize && length <= kLargestProgramFile;
}
constexpr bool isPaddedBank(std::uintmax_t length) {
    return length > kFullBankSize && length <= kLargestBankFile;
}

}  // namespace orbelune::sysex
