// SPDX-License-Identifier: MIT
// Why a file is not taken in: what the gate, the loads and the repair refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "model/result.h"

namespace orbelune::sysex {

namespace reason {

// The file cannot be opened or read.
struct Unreadable {
    model::SystemWords system;
    bool operator==(const Unreadable&) const = default;
};

// A file that passed its load cannot be read when it is needed again.
struct NoLongerReadable {
    model::SystemWords system;
    bool operator==(const NoLongerReadable&) const = default;
};

struct TooShort {
    bool operator==(const TooShort&) const = default;
};

struct NotSysEx {
    bool operator==(const NotSysEx&) const = default;
};

struct OtherBehringerModel {
    bool operator==(const OtherBehringerModel&) const = default;
};

// A padded length whose extra bytes are not the two messages an editor adds.
struct NotEditorPadding {
    // Beyond a program dump, or beyond a full bank.
    std::uintmax_t extraBytes;
    bool ofAProgram;
    bool operator==(const NotEditorPadding&) const = default;
};

struct NotAProgramMessage {
    std::uint8_t messageType;
    bool operator==(const NotAProgramMessage&) const = default;
};

struct BrokenEditBuffer {
    std::uintmax_t length;
    bool operator==(const BrokenEditBuffer&) const = default;
};

// A program or an edit buffer that is not one whole message: cut short (no
// F7 where its kind ends), or with a status byte inside its data, which the
// synth reads as the end of the dump and the start of another message.
struct NotAWholeDump {
    std::size_t length;
    // What a whole one of its kind and protocol holds.
    std::size_t wholeLength;
    // The first status byte inside, from 0; none for a dump only cut short.
    std::optional<std::size_t> statusByteAt;
    bool editBuffer;
    bool operator==(const NotAWholeDump&) const = default;
};

// A bank whose record is not a whole program dump.
struct NotWholeRecords {
    // From 0.
    std::size_t record;
    std::size_t length;
    bool last;
    bool operator==(const NotWholeRecords&) const = default;
};

// A load for one use given a file of another kind.
struct BankInsteadOfProgram {
    bool operator==(const BankInsteadOfProgram&) const = default;
};
struct ProgramInsteadOfBank {
    bool operator==(const ProgramInsteadOfBank&) const = default;
};
struct EditBufferInsteadOfBank {
    bool operator==(const EditBufferInsteadOfBank&) const = default;
};
struct BankTooLong {
    bool operator==(const BankTooLong&) const = default;
};
struct BankAddedAsProgram {
    bool operator==(const BankAddedAsProgram&) const = default;
};
struct PaddedProgramAdded {
    bool operator==(const PaddedProgramAdded&) const = default;
};

// The repaired copy of a padded dump: its folder, or the copy itself.
struct RepairFolderFailed {
    bool operator==(const RepairFolderFailed&) const = default;
};
struct RepairCopyFailed {
    bool operator==(const RepairCopyFailed&) const = default;
};

}  // namespace reason

struct FileFailure : model::OneOf<reason::Unreadable, reason::NoLongerReadable, reason::TooShort, reason::NotSysEx,
                   reason::OtherBehringerModel, reason::NotEditorPadding, reason::NotAProgramMessage,
                   reason::BrokenEditBuffer, reason::NotAWholeDump, reason::NotWholeRecords, reason::BankInsteadOfProgram,
                   reason::ProgramInsteadOfBank, reason::EditBufferInsteadOfBank, reason::BankTooLong,
                   reason::BankAddedAsProgram, reason::PaddedProgramAdded, reason::RepairFolderFailed,
                   reason::RepairCopyFailed> {
    using OneOf::OneOf;
};

}  // namespace orbelune::sysex
