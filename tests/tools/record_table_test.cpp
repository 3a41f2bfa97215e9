// SPDX-License-Identifier: MIT
#include "tools/record_table.h"

#include <gtest/gtest.h>

#include "support/dumps.h"

namespace orbelune {
namespace {

using sysex::readBankRecords;
using testing::bankOfRecords;
using testing::Bytes;

// Stores the records found in a bank in a table that outlives a single reading. A smaller bank
// replaces only its own entries: after ten records, entry 10 still reads Program 11 from the bank
// before.
TEST(RecordTable, AReadingOverwritesOnlyTheEntriesItFound) {
    RecordTable table;
    table.store(readBankRecords(bankOfRecords(128)));
    Bytes smaller = bankOfRecords(10, 1);
    // Offset 265 holds the first letter of the name, so Program 1 becomes Zrogram 1 and shows
    // which bank entry 0 came from.
    smaller[265] = 'Z';
    table.store(readBankRecords(smaller));
    EXPECT_EQ(table.nomiPatch[0], "Zrogram 1       ");
    EXPECT_EQ(table.offset_end[9], 2910);
    EXPECT_EQ(table.nomiPatch[10], "Program 11      ");
    EXPECT_EQ(table.offset_start[127], 36957);
    EXPECT_EQ(table.offset_end[127], 37248);
}

TEST(RecordTable, StartsEmpty) {
    const RecordTable table;
    EXPECT_EQ(table.offset_start[5], 0);
    EXPECT_EQ(table.offset_end[127], 0);
    EXPECT_EQ(table.nomiPatch[0], "");
}

}  // namespace
}  // namespace orbelune
