// SPDX-License-Identifier: MIT
// Why a tool could not do its work: its own reasons, and those of the file
// it read or the parameter it was given.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "model/parameter_failure.h"
#include "model/result.h"
#include "sysex/file_failure.h"

namespace orbelune::tools {

namespace reason {

// Writing what a tool made; each says so in its tab's own words.
struct CannotWriteDestination {
    model::SystemWords system;
    bool operator==(const CannotWriteDestination&) const = default;
};
// The same said of a folder a split, a bank or a capture writes into.
struct CannotWriteFolder {
    model::SystemWords system;
    bool operator==(const CannotWriteFolder&) const = default;
};
struct ListNotCreated {
    model::SystemWords system;
    bool operator==(const ListNotCreated&) const = default;
};
struct XlsNotCreated {
    model::SystemWords system;
    bool operator==(const XlsNotCreated&) const = default;
};
struct XlsNotReplaced {
    model::SystemWords system;
    bool operator==(const XlsNotReplaced&) const = default;
};

// A destination that is a device, a pipe or a folder.
struct NotARegularFile {
    std::string name;
    // Set when the write found it so.
    model::SystemWords system = {};
    bool operator==(const NotARegularFile&) const = default;
};

struct SplitNameTaken {
    std::string name;
    // The program (from 0) the split stopped at.
    std::size_t program;
    bool operator==(const SplitNameTaken&) const = default;
};

// A destination that is the file read.
struct SameFile {
    bool operator==(const SameFile&) const = default;
};
// A bank's destination that is one of the programs collected for it.
struct CollectedFile {
    bool operator==(const CollectedFile&) const = default;
};
struct TooManyPrograms {
    bool operator==(const TooManyPrograms&) const = default;
};
struct NoProgramsCollected {
    bool operator==(const NoProgramsCollected&) const = default;
};
struct CollectedProgramUnreadable {
    std::string name;
    bool operator==(const CollectedProgramUnreadable&) const = default;
};

// A program that cannot be one record of a bank: a dump cut short, or one of
// the older protocol, would shift every program after it.
struct NotABankRecord {
    // The file it came from, or the program's name where it came from no file.
    std::string source;
    std::size_t length;
    bool operator==(const NotABankRecord&) const = default;
};

struct PatchNumberTooHigh {
    bool operator==(const PatchNumberTooHigh&) const = default;
};
struct PatchNumberTooLow {
    bool operator==(const PatchNumberTooLow&) const = default;
};

// A program name that cannot be stored.
struct BadName {
    bool operator==(const BadName&) const = default;
};

// A program asked for by its position that the file does not hold.
struct NoSuchProgram {
    // From 0.
    std::size_t position;
    std::size_t programsHeld;
    bool inABank;
    bool operator==(const NoSuchProgram&) const = default;
};

}  // namespace reason

struct ToolFailure : model::OneOf<sysex::FileFailure, model::ParameterFailure, reason::CannotWriteDestination,
                   reason::CannotWriteFolder, reason::ListNotCreated, reason::XlsNotCreated, reason::XlsNotReplaced,
                   reason::NotARegularFile, reason::SplitNameTaken, reason::SameFile, reason::CollectedFile,
                   reason::TooManyPrograms, reason::NoProgramsCollected, reason::CollectedProgramUnreadable, reason::NotABankRecord,
                   reason::PatchNumberTooHigh, reason::PatchNumberTooLow, reason::BadName, reason::NoSuchProgram> {
    using OneOf::OneOf;
};

// The failure with the system's words, for a reason that gives them.
ToolFailure withSystemWords(ToolFailure failure, model::SystemWords system);

}  // namespace orbelune::tools
