// SPDX-License-Identifier: MIT
// Taking an accepted dump apart into its programs, and the records the bank
// tabs list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/bank.h"
#include "model/dump_layout.h"
#include "model/program.h"
#include "model/result.h"
#include "sysex/file_failure.h"
#include "sysex/file_check.h"

namespace orbelune::sysex {

// Every program of a dump the gate accepted, in order: one for a program
// file or an edit buffer, a bank's records otherwise (at most 128, a short
// last one counting as one).
std::vector<model::Program> programsOf(std::span<const std::uint8_t> dump, DumpKind kind);

// The dump again from its programs, as programsOf took it apart: an edit
// buffer's bytes, or the bank's records back to back.
model::Bytes dumpOf(std::vector<model::Program> programs, DumpKind kind);

// Where each record of a bank lies in its file, and its name: what the bank
// tabs list and the extraction cuts out.
struct BankRecord {
    std::int64_t offsetStart;  // first byte of the record in the file
    std::int64_t offsetEnd;    // just past its last byte
    std::string name;          // one char per name byte, as stored
};

std::vector<BankRecord> readBankRecords(std::span<const std::uint8_t> bank);

// Reads the bank file, which has passed the bank load, without changing it.
model::Result<std::vector<BankRecord>, FileFailure> readBankFile(const std::filesystem::path& bank);

}  // namespace orbelune::sysex
