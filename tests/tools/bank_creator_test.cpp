// SPDX-License-Identifier: MIT
#include "tools/bank_creator.h"

#include <gtest/gtest.h>

#include "support/dumps.h"
#include "support/shown.h"
#include "tools/bank_changer.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::programRecord;
using testing::readFile;
using testing::ScratchFolder;

// Checks how separate program dumps are joined into one bank and how that bank reaches a file. The
// earlier tests work on bytes in memory through assembledBank, with changedBank over the joined
// input as a second way to the same result. The later ones go through assembleBank with files in a
// ScratchFolder and compare the destination with what assembledBank gives. A failure is judged
// both by the outcome returned and by the destination still holding its old bytes. In a record,
// byte 5 holds the channel less one, byte 8 the bank and byte 9 the program number.
Bytes concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(AssembledBank, WritesBankAndChannelIntoEveryProgram) {
    const std::vector<Bytes> programs{programRecord(7, 4, 9, "A"), programRecord(0, 0, 3, "B"),
                                      programRecord(5, 127, 0, "C")};
    for (const int channel : {1, 16}) {
        const Bytes bank = assembledBank(programs, 2, channel);
        ASSERT_EQ(bank.size(), 873u);
        // A full record is 291 bytes, so the three start at 0, 291 and 582. Channels count from 1
        // for the caller and from 0 in the dump: channel 16 is stored as 15.
        for (const std::size_t start : {0u, 291u, 582u}) {
            EXPECT_EQ(bank[start + 8], 2);
            EXPECT_EQ(bank[start + 5], channel - 1);
        }
        // Only the bank and the channel change. The numbers 4, 0 and 127 given above stay at byte
        // 9 of their records: 0 + 9, 291 + 9 and 582 + 9.
        EXPECT_EQ(bank[9], 4);
        EXPECT_EQ(bank[300], 0);
        EXPECT_EQ(bank[591], 127);
        EXPECT_EQ(bank, changedBank(concat(programs), 2, channel));
    }
}

TEST(AssembledBank, Of128ProgramsIsAFullBankAndOfOneAOneRecordBank) {
    std::vector<Bytes> programs(128, programRecord(1, 0, 0));
    // 128 records of 291 bytes each make 37248.
    EXPECT_EQ(assembledBank(programs, 0, 1).size(), 37248u);
    EXPECT_EQ(assembledBank({programRecord(1, 9, 2)}, 3, 4), changedBank(programRecord(1, 9, 2), 3, 4));
}

TEST(AssembledBank, ProgramsOfTheSameNumberKeepItInTheirOrder) {
    const Bytes first = programRecord(0, 0, 0, "First");
    const Bytes second = programRecord(0, 0, 0, "Second");
    const Bytes bank = assembledBank({first, second}, 1, 1);
    EXPECT_EQ(bank[9], 0);
    EXPECT_EQ(bank[300], 0);
    // Both numbers are 0, so only the names can tell the two apart; a name starts at byte 265 of
    // its record.
    EXPECT_EQ(bank[265], 'F');
    EXPECT_EQ(bank[291 + 265], 'S');
}

TEST(AssembledBank, AShortProgramGetsItsOwnHeaderAndLeavesTheNextProgramsSoundAlone) {
    const Bytes full1 = programRecord(0, 1, 0);
    const Bytes shortOne = testing::withHeader(200);
    const Bytes full2 = programRecord(0, 2, 0);
    const Bytes bank = assembledBank({full1, shortOne, full2}, 6, 2);
    // 291 + 200 + 291: the short program keeps its length and is not padded to a full record.
    ASSERT_EQ(bank.size(), 782u);
    EXPECT_EQ(bank[291 + 5], 1);
    EXPECT_EQ(bank[291 + 8], 6);
    EXPECT_EQ(bank[491 + 5], 1);  // the third program starts at 491
    EXPECT_EQ(bank[491 + 8], 6);
    EXPECT_EQ(bank[491 + 9], 2);
    // Its sound data where a fixed stride would have written (587 and 590) are untouched.
    EXPECT_EQ(bank[587], full2[96]);
    // A stride of 291 would put the third record at 582 and its bank byte at 590, which is really
    // byte 590 - 491 = 99 of the third program.
    EXPECT_EQ(bank[590], full2[99]);
}

// An edit buffer has no slot of its own: its place in the bank is its number.
TEST(AssembledBank, StoresAnEditBufferAtItsPositionInTheBank) {
    const std::vector<Bytes> programs{programRecord(0, 40, 0, "Kept"), testing::editBuffer("Edited", 9),
                                      testing::editBuffer("Also edited")};
    const Bytes bank = assembledBank(programs, 4, 3);
    // Channel 3 is stored as 2. The first program keeps its own number 40, while the edit buffers
    // take their places counted from 0, so 1 and 2, not 41 and 42.
    EXPECT_EQ(bank, concat({programRecord(4, 40, 2, "Kept"), programRecord(4, 1, 2, "Edited"),
                            programRecord(4, 2, 2, "Also edited")}));
}

TEST(AssembleBank, WritesTheBankOfTheFilesAndLeavesThemAsTheyWere) {
    ScratchFolder folder;
    const Bytes a = programRecord(1, 1, 1, "a");
    const Bytes b = programRecord(2, 2, 2, "b");
    const std::vector<std::filesystem::path> files{folder.write("a.syx", a), folder.write("b.syx", b)};
    // Far longer than the 582 bytes of the new bank: a write that did not shorten the file would
    // leave zeros after the second record.
    const auto destination = folder.write("bank.syx", Bytes(40000, 0));  // replaced

    EXPECT_EQ(assembleBank(files, 3, 5, destination),
              (tools::Message{"Success!", "Everything OK!\nBank created succesfully", tools::MessageKind::Success}));
    EXPECT_EQ(readFile(destination), assembledBank({a, b}, 3, 5));
    EXPECT_EQ(readFile(files[0]), a);
    EXPECT_EQ(readFile(files[1]), b);
}

TEST(AssembleBank, FailuresLeaveAnExistingDestinationWhole) {
    ScratchFolder folder;
    const Bytes old(100, 0x42);
    const auto destination = folder.write("bank.syx", old);
    const auto good = folder.write("a.syx", programRecord());

    // The first program can be read and the second cannot, so the failure comes when part of the
    // bank is already at hand; none of it may reach the destination.
    const Outcome gone = assembleBank({good, folder.path() / "gone.syx"}, 0, 1, destination);
    EXPECT_EQ(testing::shown(gone).title, "Error");
    EXPECT_EQ(testing::shown(gone).text, "Sorry, a program of the bank cannot be read any more:\ngone.syx");
    // One byte more than a record holds.
    EXPECT_EQ(testing::shown(assembleBank({good, folder.write("grown.syx", testing::withHeader(292))}, 0, 1, destination)).title,
              "Error");
    EXPECT_EQ(assembleBank({}, 0, 1, destination), noProgramsCollected());
    // The destination's 100 bytes would not pass for a record either, yet the answer must be that
    // it is one of the collected files.
    EXPECT_EQ(assembleBank({good, destination}, 0, 1, destination), collectedFileRefusal());
    EXPECT_EQ(assembleBank({good}, 0, 1, folder.path() / "missing" / "bank.syx"),
              (tools::Message{"Error", "Cannot write to destination folder.", tools::MessageKind::Error}));
    EXPECT_EQ(readFile(destination), old);
}

// A program that is not one whole dump would shift every record after it:
// Go! refuses it by its file, and an edit buffer still becomes its slot's dump.
TEST(AssembleBank, RefusesAProgramThatCannotBeARecordOfABank) {
    ScratchFolder folder;
    const Bytes old(100, 0x42);
    const auto destination = folder.write("bank.syx", old);
    const auto good = folder.write("a.syx", programRecord());
    Bytes cutShort = programRecord();
    // One byte less leaves 290, with the header still in order.
    cutShort.erase(cutShort.begin() + 100);
    Bytes olderProtocol = programRecord();
    // Two bytes less leave 289, which is also the length of an edit buffer dump, so the length
    // alone cannot decide what may be converted.
    olderProtocol.erase(olderProtocol.begin() + 100, olderProtocol.begin() + 102);
    olderProtocol[kProtocolVersionOffset] = 0x06;
    const struct {
        const char* file;
        Bytes bytes;
    } cases[] = {{"t290.syx", cutShort}, {"p289.syx", olderProtocol}};
    for (const auto& c : cases) {
        const Outcome outcome = assembleBank({good, folder.write(c.file, c.bytes)}, 0, 1, destination);
        // The reason carries the bare file name and the length found, 290 or 289, so the user can
        // tell which of the collected files to take out.
        EXPECT_EQ(outcome, (reason::NotABankRecord{.source = c.file, .length = c.bytes.size()})) << c.file;
        EXPECT_NE(testing::shown(outcome).text.find(c.file), std::string::npos) << testing::shown(outcome).text;
        EXPECT_EQ(readFile(destination), old);
    }
    // The same destination that stayed whole through the refusals is now replaced: the edit buffer
    // grows to a full record, giving 2 times 291 bytes.
    EXPECT_TRUE(assembleBank({good, folder.write("edited.syx", testing::editBuffer())}, 0, 1, destination).ok());
    EXPECT_EQ(readFile(destination).size(), 2 * kRecordSize);
}

TEST(DestinationIsCollected, ByPathOrAsTheSameFile) {
    ScratchFolder folder;
    const auto a = folder.write("a.syx", programRecord());
    const auto alias = folder.path() / "alias.syx";
    // A hard link is a second name for the same file. Comparing paths would not notice it, and
    // writing to it could destroy a source.
    std::filesystem::create_hard_link(a, alias);
    const std::vector<std::filesystem::path> files{a};
    EXPECT_TRUE(destinationIsCollected(a, files));
    EXPECT_TRUE(destinationIsCollected(folder.path() / "." / "a.syx", files));
    EXPECT_TRUE(destinationIsCollected(alias, files));
    // A destination that does not exist yet is an ordinary case: it has to count as not collected,
    // not as an error.
    EXPECT_FALSE(destinationIsCollected(folder.path() / "new.syx", files));
    EXPECT_FALSE(destinationIsCollected(a, {}));
}

}  // namespace
}  // namespace orbelune::tools
