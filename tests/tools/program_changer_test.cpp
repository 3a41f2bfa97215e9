// SPDX-License-Identifier: MIT
#include "tools/program_changer.h"

#include <gtest/gtest.h>

#include "support/dumps.h"
#include "support/shown.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::programRecord;
using testing::readFile;
using testing::ScratchFolder;

// Gives a program a new bank, number and device byte, first in memory with changedProgram, then
// from file to file with changeProgramFile. Callers count the number and the channel from one and
// the bytes count from zero, while the bank is stored as given. The file tests also look at what
// is left in the folder, after success and after failure. An edit buffer comes out as a full
// program dump.
Bytes sourceWith(std::uint8_t bank, std::uint8_t number, std::uint8_t device) {
    return programRecord(bank, number, device, "Source");
}

TEST(ChangedProgram, WritesBankNumberAndDeviceAndNothingElse) {
    const Bytes source = sourceWith(2, 24, 0);
    // Made from the source, so that a change to any fourth byte fails the comparison. Channel 16
    // is stored as 15 and number 128 as 127.
    Bytes expected = source;
    expected[5] = 15;
    expected[8] = 7;
    expected[9] = 127;
    EXPECT_EQ(changedProgram(source, 7, 128, 16), expected);
}

TEST(ChangedProgram, StoresTheNumberMinusOneAndTheChannelMinusOne) {
    // The source holds 5 in all three fields, so the zeros below must have been written by the
    // change.
    const Bytes changed = changedProgram(sourceWith(5, 5, 5), 0, 1, 1);
    EXPECT_EQ(changed[5], 0);
    EXPECT_EQ(changed[8], 0);
    EXPECT_EQ(changed[9], 0);
}

TEST(ChangedProgram, KeepsTheLengthOfAShortProgram) {
    // Twelve bytes just reach past the number at index 9: all three fields fit, and the result
    // must not grow to the 291 bytes of a whole record.
    const Bytes shortProgram = testing::withHeader(12);
    const Bytes changed = changedProgram(shortProgram, 3, 10, 2);
    ASSERT_EQ(changed.size(), 12u);
    EXPECT_EQ(changed[8], 3);
    EXPECT_EQ(changed[9], 9);
    EXPECT_EQ(changed[5], 1);
}

TEST(CambiaProg, WritesTheChangedCopyAndReportsSuccess) {
    ScratchFolder folder;
    const Bytes source = sourceWith(2, 24, 0);
    const auto sourceFile = folder.write("in.syx", source);
    const auto destination = folder.path() / "out.syx";

    const Outcome outcome = changeProgramFile(sourceFile, destination, 7, 128, 16);

    EXPECT_EQ(outcome, (tools::Message{"Success!", "Everything OK!\nProgram changed succesfully",
                                tools::MessageKind::Success}));
    EXPECT_EQ(readFile(destination), changedProgram(source, 7, 128, 16));
    EXPECT_EQ(readFile(sourceFile), source);
}

TEST(CambiaProg, ReplacesAnExistingDestinationAndLeavesNoScratchFile) {
    ScratchFolder folder;
    const auto sourceFile = folder.write("in.syx", sourceWith(0, 0, 0));
    // The old file is longer than a program, so a tail left behind would show in the size.
    const auto destination = folder.write("out.syx", Bytes(1000, 0x55));
    EXPECT_TRUE(succeeded(changeProgramFile(sourceFile, destination, 1, 2, 3)));
    EXPECT_EQ(readFile(destination).size(), 291u);
    // The source and the destination; a third entry would be a scratch file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(CambiaProg, AFailureLeavesAnExistingDestinationWhole) {
    ScratchFolder folder;
    const Bytes old(1000, 0x55);
    const auto destination = folder.write("out.syx", old);
    // The source does not exist. The old destination must then keep all its bytes and be the only
    // entry in the folder.
    const Outcome outcome = changeProgramFile(folder.path() / "gone.syx", destination, 1, 2, 3);
    EXPECT_EQ(outcome, cannotWriteDestination());
    EXPECT_EQ(readFile(destination), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(CambiaProg, ADestinationFolderThatCannotTakeTheFileIsReported) {
    ScratchFolder folder;
    const auto sourceFile = folder.write("in.syx", sourceWith(0, 0, 0));
    const auto notAFolder = folder.write("plain-file", Bytes{1});
    // A plain file used as a folder and a folder that is missing are reported alike.
    EXPECT_EQ(changeProgramFile(sourceFile, notAFolder / "out.syx", 1, 2, 3), cannotWriteDestination());
    EXPECT_EQ(changeProgramFile(sourceFile, folder.path() / "missing" / "out.syx", 1, 2, 3), cannotWriteDestination());
}

// The synth's edit buffer has no slot: the change stores it at one, as the
// program dump the synth itself would send from that slot.
TEST(ChangedProgram, StoresAnEditBufferAtTheChosenSlot) {
    const Bytes changed = changedProgram(testing::editBuffer("Warm Pad", 3), 7, 128, 16);
    // The expected record holds the stored values: 127 for number 128 and 15 for channel 16.
    EXPECT_EQ(changed, testing::programRecord(7, 127, 15, "Warm Pad"));
}

TEST(CambiaProg, WritesAWholeProgramDumpForAnEditBuffer) {
    ScratchFolder folder;
    const Bytes editBuffer = testing::editBuffer("Warm Pad");
    const auto sourceFile = folder.write("edit.syx", editBuffer);
    const auto destination = folder.path() / "out.syx";

    EXPECT_TRUE(succeeded(changeProgramFile(sourceFile, destination, 2, 5, 1)));
    // Number 5 is stored as 4 and channel 1 as 0; the source file keeps its edit buffer.
    EXPECT_EQ(readFile(destination), testing::programRecord(2, 4, 0, "Warm Pad"));
    EXPECT_EQ(readFile(sourceFile), editBuffer);
}

}  // namespace
}  // namespace orbelune::tools
