// SPDX-License-Identifier: MIT
// The gate every file passes before a tool takes it in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "model/dump_layout.h"
#include "model/program.h"
#include "model/result.h"
#include "sysex/file_failure.h"

namespace orbelune::sysex {

// What the file holds, once its header names a DeepMind and its content
// passed. Program and bank go by length, as they always have.
enum class DumpKind {
    Refused = 0,
    Program = 1,     // up to 313 bytes, plain or padded
    Bank = 2,        // 314 bytes or more: full, partial, padded or too long
    EditBuffer = 3,  // 289 bytes (311 padded): a program without a slot
};

// The kind as reports name it: "program", "edit-buffer", "bank" or "refused".
const char* kindName(DumpKind kind);

struct [[nodiscard]] FileCheck {
    DumpKind kind;
    // Unknown when the file could not be read at all.
    std::optional<std::uintmax_t> length;
    // Set exactly when kind is Refused.
    std::optional<FileFailure> refusal;
    // The dump sits between the two 11-byte messages an editor adds; the
    // loads take it in without them.
    bool padded = false;
    // The dump as read, without its padding. Empty when refused, and for a
    // file longer than the largest bank, which no load takes in.
    model::Bytes dump;
};

// Decides from the file's content. bytes holds the whole file, or its first
// kLargestBankFile + 1 bytes when it is longer (length is then the real size).
// Bytes given by value become the dump without a copy.
FileCheck classifyDump(std::uintmax_t length, model::Bytes bytes);
FileCheck classifyDump(std::uintmax_t length, std::span<const std::uint8_t> bytes);

// A whole program dump: 291 bytes from F0 to F7 with the DeepMind header,
// type 02, and no status byte between. Only such records make a bank.
bool isWholeProgramDump(std::span<const std::uint8_t> record);

// A whole edit-buffer dump: the DeepMind header, type 04, 289 bytes, F7 last.
bool isWholeEditBuffer(std::span<const std::uint8_t> dump);

// Whether the program is one whole message of its kind: a program dump of 291
// bytes (289 of the older protocol 06), an edit buffer of 289 (287), each
// from F0 to F7 with no status byte between. Whatever is sent to the synth,
// put into a file made anew, measured or kept must be: a dump cut short, or
// two messages run together, would be taken for a sound it is not. Nothing
// when it is whole; else why not.
std::optional<reason::NotAWholeDump> whyNotWhole(const model::Program& program);

// Whether the program can be a record of a bank: a whole program dump, or a
// whole edit buffer, which a bank takes as the program dump of its slot. A
// program cut short, or one of the older protocol (289 bytes with a program
// dump's type), would shift every record after it.
bool fitsInABank(const model::Program& program);

// Reads the file once and classifies what was read; never changes it. A path
// that is not a readable regular file is refused too.
FileCheck checkFile(const std::filesystem::path& file);

// The lengths a padded dump can have; only the shape of the content says
// whether the extra bytes really are an editor's two messages.
constexpr bool isPaddedProgram(std::uintmax_t length) {
    return length > model::kRecordSize && length <= model::kLargestProgramFile;
}
constexpr bool isPaddedBank(std::uintmax_t length) {
    return length > model::kFullBankSize && length <= model::kLargestBankFile;
}

}  // namespace orbelune::sysex
