// SPDX-License-Identifier: MIT
#include "sysex/bank_reading.h"

#include <gtest/gtest.h>

#include "support/dumps.h"
#include "support/shown.h"

namespace orbelune::sysex {

using tools::MessageKind;

using namespace orbelune::model;
namespace {

using testing::bankOfRecords;
using testing::Bytes;

// Pins down how a bank is split into records, first from bytes in memory and then from a file on
// disk. Records are cut by position, 291 bytes each, with an end offset one past the last byte, so
// each starts where the one before it ends. A short tail still counts, a surplus past 128 does
// not, and a failed read carries its reason up to the message the user sees.
TEST(BankReading, AFullBankGives128RecordsWithTheirOffsetsAndNames) {
    const std::vector<BankRecord> records = readBankRecords(bankOfRecords(128));
    ASSERT_EQ(records.size(), 128u);
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].offsetStart, static_cast<std::int64_t>(291 * k));
        EXPECT_EQ(records[k].offsetEnd, static_cast<std::int64_t>(291 * (k + 1)));
    }
    EXPECT_EQ(records[127].offsetStart, 36957);
    EXPECT_EQ(records[127].offsetEnd, 37248);
    EXPECT_EQ(records[0].name, "Program 1       ");
    EXPECT_EQ(records[127].name, "Program 128     ");
}

TEST(BankReading, AShortLastRecordEndsAtTheEndOfTheFile) {
    Bytes bank = bankOfRecords(11);
    // Ten whole records are 2910 bytes, and the eleventh keeps 285 of its 291. The name ends at
    // byte 283 of a record.
    bank.resize(2910 + 285);
    const std::vector<BankRecord> records = readBankRecords(bank);
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records[10].offsetStart, 2910);
    EXPECT_EQ(records[10].offsetEnd, 3195);
    EXPECT_EQ(records[10].name, "Program 11      ");  // 285 bytes still hold the whole name
}

TEST(BankReading, NeverCountsMoreThan128Records) {
    Bytes bank = bankOfRecords(128);
    const Bytes extra = bankOfRecords(2);
    // 130 records go in; the two beyond the limit are left out of the result.
    bank.insert(bank.end(), extra.begin(), extra.end());
    EXPECT_EQ(readBankRecords(bank).size(), 128u);
}

TEST(ReadBankFile, ReadsTheBankFileAndLeavesItAsItWas) {
    testing::ScratchFolder folder;
    const Bytes bank = bankOfRecords(3, 7);
    const auto file = folder.write("bank.syx", bank);
    const auto reading = readBankFile(file);
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->size(), 3u);
    EXPECT_EQ(reading.value()[2].name, "Program 3       ");
    EXPECT_EQ(testing::readFile(file), bank);
}

TEST(ReadBankFile, AFileThatVanishedIsReportedNotRead) {
    testing::ScratchFolder folder;
    const auto reading = readBankFile(folder.path() / "gone.syx");
    ASSERT_FALSE(reading);
    // The file and the system's words travel with the reason, and end as
    // the message's detail.
    const auto* gone = std::get_if<sysex::reason::NoLongerReadable>(&reading.failure());
    // The pointer is null when the failure holds another reason, so the test must stop here before
    // reading through it.
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->system.file, folder.path() / "gone.syx");
    EXPECT_EQ(gone->system.words, "No such file or directory");
    const tools::Message message = testing::shown(reading.failure());
    EXPECT_EQ(message.kind, MessageKind::Error);
    EXPECT_EQ(message.detail, (folder.path() / "gone.syx").string() + ": No such file or directory");
}

}  // namespace
}  // namespace orbelune::sysex
