// SPDX-License-Identifier: MIT
// A bank: up to 128 program dumps in order, and where they came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "model/dump_layout.h"
#include "model/program.h"

namespace orbelune::model {

struct BankOrigin {
    enum class Kind { New, File, Synth };
    Kind kind = Kind::New;
    // The file read, for a bank from a file.
    std::filesystem::path file = {};
    // The file held the dump between the two messages an editor adds.
    bool padded = false;
    // The bank asked for, 0..7, for a bank received from the synth.
    std::optional<std::uint8_t> synthBank = std::nullopt;
};

class Bank {
public:
    Bank() = default;
    Bank(std::vector<Program> programs, BankOrigin origin = {});

    // A bank dump's records, 291 bytes each, at most 128; a short last one
    // counts as one. The dump is taken as it is: the gate has judged it.
    static Bank fromDump(std::span<const std::uint8_t> dump, BankOrigin origin = {});

    const std::vector<Program>& programs() const { return programs_; }
    std::vector<Program>& programs() { return programs_; }
    std::size_t size() const { return programs_.size(); }
    bool empty() const { return programs_.empty(); }
    const Program& operator[](std::size_t position) const { return programs_[position]; }
    // Fewer than 128 programs.
    bool partial() const { return programs_.size() < kRecordsPerBank; }
    const BankOrigin& origin() const { return origin_; }

    // The bank's bytes: its programs' messages back to back. The one writer
    // of a bank file and of a bank sent to the synth.
    Bytes bytes() const;

private:
    std::vector<Program> programs_;
    BankOrigin origin_;
};

}  // namespace orbelune::model
