// SPDX-License-Identifier: MIT
#include "tools/bank_changer.h"

#include <gtest/gtest.h>

#include "support/dumps.h"
#include "support/shown.h"
#include "sysex/load_rules.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using namespace orbelune::sysex;
using testing::bankOfRecords;
using testing::Bytes;
using testing::readFile;
using testing::ScratchFolder;

// What a changed bank must hold: the source with only the two fields of
// every record that the bank reaches rewritten.
Bytes expectedChange(Bytes bank, std::uint8_t bankByte, std::uint8_t device) {
    // The two fields are tested separately because a cut record may reach the device at offset 5
    // but not the bank at offset 8. The bank comes in by value, so the caller's bytes stay as they
    // were.
    for (std::size_t k = 0; k * 291 < bank.size(); ++k) {
        if (k * 291 + 8 < bank.size()) bank[k * 291 + 8] = bankByte;
        if (k * 291 + 5 < bank.size()) bank[k * 291 + 5] = device;
    }
    return bank;
}

std::size_t differences(const Bytes& a, const Bytes& b) {
    std::size_t count = 0;
    // Only the common length is compared, so the callers check the sizes on their own.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
    return count;
}

TEST(ChangedBank, RewritesBankAndDeviceOfAll128Records) {
    Bytes bank = bankOfRecords(128, 7);
    // Channel 1 is stored as 0. Starting from 9 makes each device byte really change, which the
    // count at the end relies on.
    for (std::size_t k = 0; k < 128; ++k) bank[k * 291 + 5] = 9;
    const Bytes changed = changedBank(bank, 2, 1);
    ASSERT_EQ(changed.size(), 37248u);
    for (std::size_t k = 0; k < 128; ++k) {
        EXPECT_EQ(changed[8 + 291 * k], 0x02) << k;
        EXPECT_EQ(changed[5 + 291 * k], 0x00) << k;
        EXPECT_EQ(changed[9 + 291 * k], bank[9 + 291 * k]) << k;
    }
    // Two bytes in each of 128 records, and nothing else.
    EXPECT_EQ(differences(bank, changed), 256u);
}

TEST(ChangedBank, RewritesExactlyTheRecordsOfAPartialBank) {
    const Bytes bank = bankOfRecords(10, 0);
    // Channel 16, the highest, is stored as 15.
    const Bytes changed = changedBank(bank, 4, 16);
    EXPECT_EQ(changed.size(), bank.size());
    EXPECT_EQ(changed, expectedChange(bank, 4, 15));
    EXPECT_EQ(differences(bank, changed), 20u);
}

TEST(ChangedBank, NeverWritesPastTheEndOfABankThatEndsInsideARecord) {
    // Ten whole records take 2910 bytes. A tail of 5 reaches neither field, 6 and 8 reach only the
    // device at offset 5, and 9 and 285 reach the bank at offset 8 too.
    for (const std::size_t length : {2910u + 5, 2910u + 6, 2910u + 8, 2910u + 9, 2910u + 285}) {
        Bytes bank = bankOfRecords(11, 0);
        bank.resize(length);
        const Bytes changed = changedBank(bank, 6, 3);
        EXPECT_EQ(changed.size(), length);
        EXPECT_EQ(changed, expectedChange(bank, 6, 2)) << length;
    }
}

TEST(ChangedBank, WithItsOwnLetterAndChannelGivesTheSameBank) {
    const Bytes bank = bankOfRecords(128, 3);
    // The records already hold bank 3 and device 0, so rewriting both must give identical bytes.
    EXPECT_EQ(changedBank(bank, 3, 1), bank);
}

TEST(CambiaBank, WritesTheChangedCopyOfARepairedPaddedBank) {
    ScratchFolder folder;
    PrivateTempFolder temp(folder.path());
    const Bytes bank = bankOfRecords(128, 1);
    const auto picked = folder.write("padded.syx", testing::padded(bank));
    const sysex::LoadedDump loaded = sysex::loadDump(picked, sysex::DumpUse::Bank, temp);
    ASSERT_TRUE(loaded.readable);
    const auto destination = folder.path() / "out.syx";

    // Works on the repaired copy, whose records start at byte 0. In the padded file each field
    // would lie 11 bytes further on.
    const Outcome outcome = changeBankFile(*loaded.readable, destination, 7, 2);

    EXPECT_EQ(outcome, (tools::Message{"Success!", "Everything OK!\nBank changed succesfully", MessageKind::Success}));
    const Bytes written = readFile(destination);
    EXPECT_EQ(written.size(), 37248u);  // 22 bytes shorter than the file picked
    EXPECT_EQ(written, expectedChange(bank, 7, 1));
    EXPECT_EQ(readFile(picked), testing::padded(bank));
}

TEST(CambiaBank, AFailureLeavesAnExistingDestinationWhole) {
    ScratchFolder folder;
    const Bytes old(500, 0x11);
    const auto destination = folder.write("out.syx", old);
    // The source does not exist, so the destination must not be emptied before the source has been
    // read.
    EXPECT_EQ(changeBankFile(folder.path() / "gone.syx", destination, 0, 1), cannotWriteDestination());
    EXPECT_EQ(readFile(destination), old);
}

}  // namespace
}  // namespace orbelune::tools
