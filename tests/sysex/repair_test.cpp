// SPDX-License-Identifier: MIT
#include "sysex/repair.h"

#include <gtest/gtest.h>

#include "support/dumps.h"

namespace orbelune::sysex {
namespace {

using testing::Bytes;
using testing::padded;
using testing::readFile;
using testing::ScratchFolder;
using testing::withHeader;

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST(Repair, DropsExactlyElevenBytesAtEachEnd) {
    for (const std::size_t length : {292u, 300u, 313u, 37249u, 37270u}) {
        ScratchFolder source;
        PrivateTempFolder temp(source.path());
        const Bytes bytes = withHeader(length);
        const RepairOutcome outcome = repairPaddedDump(source.write("in.syx", bytes), temp, "copy.syx");
        ASSERT_TRUE(outcome.repaired) << length;
        EXPECT_EQ(readFile(*outcome.repaired), slice(bytes, 11, length - 11)) << length;
    }
}

TEST(Repair, APaddedProgramGivesBackTheWholeRecord) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const Bytes record = testing::programRecord(2, 24, 3, "Pad");
    const RepairOutcome outcome = correggiProg(source.write("padded.syx", padded(record)), temp);
    ASSERT_TRUE(outcome.repaired);
    EXPECT_EQ(outcome.repaired->filename(), "tempProg.syx");
    EXPECT_EQ(readFile(*outcome.repaired), record);
}

TEST(Repair, APaddedFullBankGivesBackAllItsRecords) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const Bytes bank = testing::bankOfRecords(128, 5);
    const RepairOutcome outcome = correggiBank(source.write("padded.syx", padded(bank)), temp);
    ASSERT_TRUE(outcome.repaired);
    EXPECT_EQ(outcome.repaired->filename(), "temp.syx");
    const Bytes copy = readFile(*outcome.repaired);
    EXPECT_EQ(copy.size(), kFullBankSize);
    EXPECT_EQ(copy, bank);
}

TEST(Repair, ReplacesAnEarlierCopyInsteadOfAppending) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    correggiBank(source.write("big.syx", withHeader(37270)), temp);
    const Bytes smaller = withHeader(37249);
    const RepairOutcome outcome = correggiBank(source.write("small.syx", smaller), temp);
    ASSERT_TRUE(outcome.repaired);
    EXPECT_EQ(readFile(*outcome.repaired), slice(smaller, 11, 37249 - 11));
}

TEST(Repair, LeavesTheUsersFileAsItWas) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const Bytes bytes = padded(testing::programRecord());
    const auto file = source.write("mine.syx", bytes);
    const auto before = std::filesystem::last_write_time(file);
    ASSERT_TRUE(correggiProg(file, temp).repaired);
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST(Repair, WritesIntoAFolderOnlyItsOwnerCanEnter) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const RepairOutcome outcome = correggiProg(source.write("p.syx", withHeader(313)), temp);
    ASSERT_TRUE(outcome.repaired);
    const auto folder = outcome.repaired->parent_path();
    EXPECT_EQ(folder.parent_path(), source.path());
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
}

TEST(Repair, APlantedNameInTheSharedFolderIsNeverWrittenThrough) {
    ScratchFolder shared;
    const auto victim = shared.write("victim.syx", Bytes{1, 2, 3});
    std::filesystem::create_symlink(victim, shared.path() / "temp.syx");
    PrivateTempFolder temp(shared.path());
    const RepairOutcome outcome = correggiBank(shared.write("bank.syx", withHeader(37260)), temp);
    ASSERT_TRUE(outcome.repaired);
    EXPECT_NE(outcome.repaired->parent_path(), shared.path());
    EXPECT_EQ(readFile(victim), (Bytes{1, 2, 3}));
}

TEST(Repair, AMissingSourceIsACopyError) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const RepairOutcome outcome = correggiBank(source.path() / "gone.syx", temp);
    EXPECT_FALSE(outcome.repaired);
    EXPECT_EQ(outcome.failure, (Message{"Error", "Cannot create temporary bank", MessageKind::Error}));
}

TEST(Repair, ATemporaryFolderThatCannotBeMadeIsAnInputOutputError) {
    ScratchFolder source;
    // A regular file as the parent: nothing can be made below it, even by root.
    PrivateTempFolder temp(source.write("not-a-folder", Bytes{0}));
    const RepairOutcome outcome = correggiProg(source.write("p.syx", withHeader(313)), temp);
    EXPECT_FALSE(outcome.repaired);
    EXPECT_EQ(outcome.failure, (Message{"IO Error", "Cannot create temporary bank", MessageKind::Error}));
}

TEST(PrivateTempFolder, IsRemovedWithItsContentWhenItGoes) {
    ScratchFolder parent;
    std::filesystem::path made;
    {
        PrivateTempFolder temp(parent.path());
        made = temp.path().value();
        EXPECT_EQ(temp.path(), made);  // made once, then reused
        correggiProg(parent.write("p.syx", withHeader(300)), temp);
        EXPECT_TRUE(std::filesystem::exists(made / "tempProg.syx"));
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST(WithoutPadding, LeavesNothingOfAFileNoLongerThanItsPadding) {
    EXPECT_TRUE(withoutPadding(withHeader(0)).empty());
    EXPECT_TRUE(withoutPadding(withHeader(22)).empty());
    EXPECT_EQ(withoutPadding(withHeader(23)).size(), 1u);
}

}  // namespace
}  // namespace orbelune::sysex
