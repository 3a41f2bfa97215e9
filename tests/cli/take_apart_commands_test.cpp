// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::readFile;
using testing::runCli;
using testing::ScratchFolder;

// Runs extract and split on banks in scratch folders and compares the written files byte for byte
// with slices of the bank they came from. The slices rest on records of 291 bytes, one after
// another. The refusals come in two kinds: status 1 with a message when the data or destination
// does not allow the request, and kExitUsage when the command line itself is wrong.
TEST(ExtractCommand, CopiesTheRecordAtThePosition) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(128, 4);
    const auto in = folder.write("bank.syx", bank).string();
    const auto out = (folder.path() / "sixth.syx").string();
    const auto result = runCli({"extract", in, "--position", "6", "-o", out});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Everything OK!\nProgram extracted succesfully.\n");
    // The sixth record covers bytes 5 * 291 = 1455 up to, but not including, 6 * 291 = 1746.
    EXPECT_EQ(readFile(out), Bytes(bank.begin() + 1455, bank.begin() + 1746));
    EXPECT_EQ(readFile(in), bank);
}

// The expected bytes come from the bank before padding, so the test fails if positions are counted
// in the padded input.
TEST(ExtractCommand, CountsPositionsInTheRepairedCopyOfAPaddedBank) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(128, 4);
    const auto in = folder.write("padded.syx", testing::padded(bank)).string();
    const auto out = (folder.path() / "first.syx").string();
    EXPECT_EQ(runCli({"extract", in, "--position", "1", "-o", out}).status, 0);
    EXPECT_EQ(readFile(out), Bytes(bank.begin(), bank.begin() + 291));
}

TEST(ExtractCommand, RefusesAPositionBeyondTheBankAndTheBankAsDestination) {
    ScratchFolder folder;
    const auto in = folder.write("bank.syx", testing::bankOfRecords(10)).string();
    // Position 11 passes the command line's own check and fails against this bank of 10, hence
    // status 1 and not kExitUsage.
    const auto beyond = runCli({"extract", in, "--position", "11", "-o", (folder.path() / "x.syx").string()});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.err, "Error: Sorry, there is no program 11 in this bank: it holds 10 programs\n");
    const auto same = runCli({"extract", in, "--position", "1", "-o", in});
    EXPECT_EQ(same.status, 1);
    EXPECT_EQ(same.err, "Error: You cannot overwrite the same file. Please, choose a different save file\n");
    EXPECT_EQ(readFile(in), testing::bankOfRecords(10));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.syx"));
    // 0 and 129 lie just outside the positions of a 128-program bank, so they are refused as usage
    // errors, as is a missing --position.
    EXPECT_EQ(runCli({"extract", in, "--position", "0", "-o", "x.syx"}).status, kExitUsage);
    EXPECT_EQ(runCli({"extract", in, "--position", "129", "-o", "x.syx"}).status, kExitUsage);
    EXPECT_EQ(runCli({"extract", in, "-o", "x.syx"}).status, kExitUsage);
}

TEST(SplitCommand, WritesOneFilePerRecordAndStopsWhereAFileExists) {
    ScratchFolder folder;
    ScratchFolder out;
    const Bytes bank = testing::bankOfRecords(3);
    const auto in = folder.write("bank.syx", bank).string();
    const auto first = runCli({"split", in, "-d", out.path().string()});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "Everything OK!\nBank splitted succesfully\n");
    // The file name is the position, an underscore and the 16-character name with its spaces
    // turned into underscores. The third record starts at 2 * 291 = 582.
    EXPECT_EQ(readFile(out.path() / "3_Program_3_______.syx"), Bytes(bank.begin() + 582, bank.end()));

    // The second run uses the same folder on purpose: it meets the first file of the first run and
    // stops at program 1.
    const auto again = runCli({"split", in, "-d", out.path().string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "Error: Cannot write to destination folder. A file named \"1_Program_1_______.syx\" is there already: "
              "the split stopped at program 1.\n");
    EXPECT_EQ(readFile(in), bank);
}

TEST(SplitCommand, RefusesWhatTheBankTabsRefuse) {
    ScratchFolder folder;
    const auto program = folder.write("program.syx", testing::programRecord()).string();
    const auto result = runCli({"split", program, "-d", folder.path().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: Sorry, you are trying to load a program instead of a bank\n");
    EXPECT_EQ(runCli({"split", program}).status, kExitUsage);
}

}  // namespace
}  // namespace orbelune::cli
