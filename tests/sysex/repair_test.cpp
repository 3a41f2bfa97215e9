// SPDX-License-Identifier: MIT
#include "sysex/repair.h"

#include <gtest/gtest.h>

#include "sysex/load_rules.h"

#include "support/dumps.h"
#include "support/shown.h"

namespace orbelune::sysex {

using tools::Message;
using tools::MessageKind;

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::padded;
using testing::readFile;
using testing::ScratchFolder;
using testing::withHeader;

// Checks that a repair strips the padding from a dump, writes the rest into a private folder and
// leaves all else on disk alone. Most tests write a padded file into a ScratchFolder, send it
// through loadDump by way of the repair helper, and compare the copy byte for byte. The others
// call writeRepairedCopy and withoutPadding directly. The copy lasts only as long as its
// PrivateTempFolder, so it has to be read before that object goes.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// The repair as every load runs it: the program load for program sizes, the
// bank load for the others.
LoadedDump repair(const std::filesystem::path& file, PrivateTempFolder& temp) {
    // The size on disk, padding included, picks the use: a 313-byte file goes the program way and
    // a 37270-byte file the bank way. The wrong use would end in a refusal instead of a copy.
    const bool program = std::filesystem::file_size(file) <= kLargestProgramFile;
    return loadDump(file, program ? DumpUse::ProgramChange : DumpUse::Bank, temp);
}

TEST(Repair, DropsExactlyElevenBytesAtEachEnd) {
    // Without their 22 bytes these become 270, 278, 291 and 37248 bytes, so short programs, a
    // whole record and a full bank are all covered.
    for (const std::size_t length : {292u, 300u, 313u, 37270u}) {
        ScratchFolder source;
        // Locals are destroyed in reverse order, so the private folder goes before the scratch
        // folder that contains it.
        PrivateTempFolder temp(source.path());
        const Bytes bytes = padded(testing::wholeDumpsOr(length - kPaddingSize));
        const LoadedDump loaded = repair(source.write("in.syx", bytes), temp);
        ASSERT_TRUE(loaded.readable) << length;
        EXPECT_EQ(readFile(*loaded.readable), slice(bytes, 11, length - 11)) << length;
    }
}

TEST(Repair, WritesTheCheckedBytesUnderTheGivenName) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const Bytes dump = testing::programRecord();
    const auto copy = writeRepairedCopy(dump, temp, "copy.syx");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->filename(), "copy.syx");
    EXPECT_EQ(readFile(*copy), dump);
}

TEST(Repair, APaddedProgramGivesBackTheWholeRecord) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const Bytes record = testing::programRecord(2, 24, 3, "Pad");
    const LoadedDump outcome = repair(source.write("padded.syx", padded(record)), temp);
    ASSERT_TRUE(outcome.readable);
    EXPECT_EQ(outcome.readable->filename(), "tempProg.syx");
    EXPECT_EQ(readFile(*outcome.readable), record);
}

TEST(Repair, APaddedFullBankGivesBackAllItsRecords) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const Bytes bank = testing::bankOfRecords(128, 5);
    const LoadedDump outcome = repair(source.write("padded.syx", padded(bank)), temp);
    ASSERT_TRUE(outcome.readable);
    EXPECT_EQ(outcome.readable->filename(), "temp.syx");
    const Bytes copy = readFile(*outcome.readable);
    EXPECT_EQ(copy.size(), kFullBankSize);
    EXPECT_EQ(copy, bank);
}

TEST(Repair, ReplacesAnEarlierCopyInsteadOfAppending) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    // Both dumps are banks and both copies are named temp.syx in the same folder. Had the second
    // been appended, the file would hold 2 x 37248 = 74496 bytes.
    ASSERT_TRUE(repair(source.write("big.syx", padded(testing::bankOfRecords(128))), temp).readable);
    const Bytes smaller = padded(testing::bankOfRecords(128, 3));
    const LoadedDump outcome = repair(source.write("small.syx", smaller), temp);
    ASSERT_TRUE(outcome.readable);
    EXPECT_EQ(readFile(*outcome.readable), slice(smaller, 11, smaller.size() - 11));
}

TEST(Repair, LeavesTheUsersFileAsItWas) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const Bytes bytes = padded(testing::programRecord());
    const auto file = source.write("mine.syx", bytes);
    // The time is taken before the repair because equal content alone would not reveal a file
    // rewritten with the same bytes.
    const auto before = std::filesystem::last_write_time(file);
    ASSERT_TRUE(repair(file, temp).readable);
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST(Repair, WritesIntoAFolderOnlyItsOwnerCanEnter) {
    ScratchFolder source;
    PrivateTempFolder temp(source.path());
    const LoadedDump outcome = repair(source.write("p.syx", padded(withHeader(291))), temp);
    ASSERT_TRUE(outcome.readable);
    const auto folder = outcome.readable->parent_path();
    // The private folder is made directly below the given parent, not in the parent's place.
    EXPECT_EQ(folder.parent_path(), source.path());
    // The permissions must equal owner_all, mode 0700, so a single bit for group or others fails
    // the test.
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
}

TEST(Repair, APlantedNameInTheSharedFolderIsNeverWrittenThrough) {
    ScratchFolder shared;
    const auto victim = shared.write("victim.syx", Bytes{1, 2, 3});
    // The link carries the very name a repaired bank gets. A copy written straight into the shared
    // folder would follow it and overwrite the three bytes of the target.
    std::filesystem::create_symlink(victim, shared.path() / "temp.syx");
    PrivateTempFolder temp(shared.path());
    const LoadedDump outcome = repair(shared.write("bank.syx", padded(testing::bankOfRecords(128))), temp);
    ASSERT_TRUE(outcome.readable);
    EXPECT_NE(outcome.readable->parent_path(), shared.path());
    EXPECT_EQ(readFile(victim), (Bytes{1, 2, 3}));
}

TEST(Repair, ATemporaryFolderThatCannotBeMadeIsAnInputOutputError) {
    ScratchFolder source;
    // A regular file as the parent: nothing can be made below it, even by root.
    PrivateTempFolder temp(source.write("not-a-folder", Bytes{0}));
    const LoadedDump outcome = repair(source.write("p.syx", padded(withHeader(291))), temp);
    // The constructor accepted the impossible parent; the failure comes back from the load as a
    // refusal, with no path to read.
    EXPECT_FALSE(outcome.readable);
    EXPECT_EQ(testing::shown(outcome.refusal), (Message{"IO Error", "Cannot create temporary bank", MessageKind::Error}));
}

TEST(PrivateTempFolder, IsRemovedWithItsContentWhenItGoes) {
    ScratchFolder parent;
    // Declared outside the block so that the path can still be tested after the folder object is
    // gone.
    std::filesystem::path made;
    {
        PrivateTempFolder temp(parent.path());
        made = temp.path().value();
        EXPECT_EQ(temp.path(), made);  // made once, then reused
        // 278 + 22 = 300 bytes is a program size, hence tempProg.syx below. The copy makes the
        // folder non-empty, so removal has to take the content along.
        EXPECT_TRUE(repair(parent.write("p.syx", padded(withHeader(278))), temp).readable);
        EXPECT_TRUE(std::filesystem::exists(made / "tempProg.syx"));
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

// The padding is 11 + 11 = 22 bytes, so 23 is the shortest input that leaves anything. With 0
// bytes, an unsigned size minus 22 would wrap to a huge number if it were not checked first.
TEST(WithoutPadding, LeavesNothingOfAFileNoLongerThanItsPadding) {
    EXPECT_TRUE(withoutPadding(withHeader(0)).empty());
    EXPECT_TRUE(withoutPadding(withHeader(22)).empty());
    EXPECT_EQ(withoutPadding(withHeader(23)).size(), 1u);
}

}  // namespace
}  // namespace orbelune::sysex
