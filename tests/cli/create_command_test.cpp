// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/dumps.h"
#include "tools/bank_creator.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::readFile;
using testing::runCli;
using testing::ScratchFolder;

// Checks how the create command joins separate program files into one bank. Each test writes its
// inputs to a scratch folder, runs the command in process and compares the output with
// tools::assembledBank or with records built by hand. The order of the file arguments is the order
// of the records in the bank. When any input or the destination is refused, no bank is written and
// the inputs keep their bytes.
TEST(CreateCommand, AssemblesTheProgramsInTheOrderGiven) {
    ScratchFolder folder;
    const Bytes a = testing::programRecord(0, 5, 3, "a");
    // Both programs carry number 5, so only the order of the arguments can decide which comes
    // first.
    const Bytes b = testing::programRecord(7, 5, 3, "b");
    const auto fileA = folder.write("a.syx", a).string();
    const auto fileB = folder.write("b.syx", b).string();
    const auto out = (folder.path() / "bank.syx").string();
    const auto result = runCli({"create", fileB, fileA, "-o", out, "--bank", "D", "--channel", "9"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Everything OK!\nBank created succesfully\n");
    EXPECT_EQ(readFile(out), tools::assembledBank({b, a}, 3, 9));
    EXPECT_EQ(readFile(fileA), a);
    EXPECT_EQ(readFile(fileB), b);
}

// A stored program keeps its number even as the first file, here 90, and only its bank changes. An
// edit buffer has no number, so it takes its position: second in the list is stored as 1, which is
// B-2.
TEST(CreateCommand, StoresEditBuffersAtTheirPositions) {
    ScratchFolder folder;
    const Bytes program = testing::programRecord(0, 90, 0, "Stored");
    const auto fileA = folder.write("a.syx", program).string();
    const auto fileB = folder.write("b.syx", testing::editBuffer("Edited")).string();
    const auto out = (folder.path() / "bank.syx").string();
    EXPECT_EQ(runCli({"create", fileA, fileB, "-o", out, "--bank", "B"}).status, 0);
    Bytes expected = testing::programRecord(1, 90, 0, "Stored");
    const Bytes second = testing::programRecord(1, 1, 0, "Edited");
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(readFile(out), expected);
}

TEST(CreateCommand, RefusesWhatTheTabRefusesAndWritesNothing) {
    ScratchFolder folder;
    const auto program = folder.write("p.syx", testing::programRecord()).string();
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(2)).string();
    // The program command repairs such a file, but here it is refused and the message points to
    // that tool.
    const auto padded = folder.write("padded.syx", testing::padded(testing::programRecord())).string();
    const auto out = (folder.path() / "out.syx").string();
    // One more than the 128 programs a bank holds. Repeating the same valid file leaves the count
    // as the only thing to refuse.
    const std::vector<std::string> tooMany(129, program);
    std::vector<std::string> tooManyArgs{"create"};
    tooManyArgs.insert(tooManyArgs.end(), tooMany.begin(), tooMany.end());
    tooManyArgs.insert(tooManyArgs.end(), {"-o", out, "--bank", "A"});
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"create", program, bank, "-o", out, "--bank", "A"},
         bank + ": Error: Sorry, you've added a bank and not a program\n"},
        {{"create", padded, "-o", out, "--bank", "A"},
         padded + ": Error: The program you've added has more SysEx messages than expected. "
         "I suggest you to re-save it using the Program Changer tool.\n"},
        {tooManyArgs, "Error: Too many files in the destination bank!\n"},
        {{"create", program, "-o", program, "--bank", "A"},
         "Error: You cannot overwrite a program of the bank. Please, choose a different save file\n"},
        {{"create", program, "-o", folder.path() / "." / "p.syx", "--bank", "A"},
         "Error: You cannot overwrite a program of the bank. Please, choose a different save file\n"},
    };
    // A fault in one input is reported with that file's path in front; a fault of the whole
    // request, such as the count or the destination, has no path.
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.err, c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    // Two cases aim the output at this input, once directly and once through a "." step, so its
    // bytes show that neither was written.
    EXPECT_EQ(readFile(program), testing::programRecord());
    // No input files and a channel above 16 are mistakes in the arguments, so they get the usage
    // status, not the 1 of a refused file.
    EXPECT_EQ(runCli({"create", "-o", out, "--bank", "A"}).status, kExitUsage);
    EXPECT_EQ(runCli({"create", program, "-o", out, "--bank", "A", "--channel", "17"}).status, kExitUsage);
}

}  // namespace
}  // namespace orbelune::cli
