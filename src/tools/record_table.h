// SPDX-License-Identifier: MIT
// The record table of the bank read last, part of the state the tabs share:
// where each record lies in its file, and its name.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/dump_layout.h"
#include "sysex/bank_reading.h"

namespace orbelune {

// Always 128 entries. A reading of n records overwrites entries 0..n-1; the
// others keep what an earlier reading left.
struct RecordTable {
    std::array<std::int64_t, model::kRecordsPerBank> offset_start{};
    std::array<std::int64_t, model::kRecordsPerBank> offset_end{};
    std::array<std::string, model::kRecordsPerBank> nomiPatch{};

    void store(const std::vector<sysex::BankRecord>& records) {
        const std::size_t count = std::min(records.size(), model::kRecordsPerBank);
        for (std::size_t i = 0; i < count; ++i) {
            offset_start[i] = records[i].offsetStart;
            offset_end[i] = records[i].offsetEnd;
            nomiPatch[i] = records[i].name;
        }
    }
};

}  // namespace orbelune
