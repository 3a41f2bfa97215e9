// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/dumps.h"
#include "tools/bank_changer.h"
#include "tools/program_changer.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::readFile;
using testing::runCli;
using testing::ScratchFolder;

// Runs the program and bank commands in process on files in scratch folders, then compares the
// written file with what the tools functions or the dump helpers give for the same values. The
// byte changes themselves are thus taken from the tools, and what is tested is how the command
// line reads its arguments, repairs input and reports. Letters given as arguments become banks
// counted from zero, while changedProgram and changedBank take number and channel as typed.
// Refused files give status 1 and misused arguments give kExitUsage, in both cases without an
// output file. The source must keep its bytes throughout.
TEST(ProgramCommand, WritesTheChangedProgram) {
    ScratchFolder folder;
    const Bytes source = testing::programRecord(2, 24, 0, "Brass");
    const auto in = folder.write("in.syx", source).string();
    const auto out = (folder.path() / "out.syx").string();

    const auto result = runCli({"program", in, "-o", out, "--bank", "H", "--number", "128", "--channel", "16"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Everything OK!\nProgram changed succesfully\n");
    // H is the eighth letter, so bank 7. The number 128 and channel 16 are the highest accepted.
    EXPECT_EQ(readFile(out), tools::changedProgram(source, 7, 128, 16));
    EXPECT_EQ(readFile(in), source);
}

// The expected output is computed from the record without its padding, so the repair must come
// before the change. The record's own device is 9, which shows that channel 1 is set when none is
// given, not carried over. The bank letter may be lower case.
TEST(ProgramCommand, RepairsAPaddedProgramAndUsesChannelOneByDefault) {
    ScratchFolder folder;
    const Bytes record = testing::programRecord(1, 1, 9);
    const auto in = folder.write("padded.syx", testing::padded(record)).string();
    const auto out = (folder.path() / "out.syx").string();
    EXPECT_EQ(runCli({"program", in, "-o", out, "--bank", "b", "--number", "5"}).status, 0);
    EXPECT_EQ(readFile(out), tools::changedProgram(record, 1, 5, 1));
    // The repair goes into the output only; the source keeps its padding.
    EXPECT_EQ(readFile(in), testing::padded(record));
}

// An edit buffer holds no bank or number, so the arguments supply its slot. F, 33 and channel 2
// are stored as 5, 32 and 1, replacing the device 4 it came with.
TEST(ProgramCommand, StoresAnEditBufferAtTheSlotGiven) {
    ScratchFolder folder;
    const Bytes editBuffer = testing::editBuffer("Live Pad", 4);
    const auto in = folder.write("edit.syx", editBuffer).string();
    const auto out = (folder.path() / "out.syx").string();
    const auto result = runCli({"program", in, "-o", out, "--bank", "F", "--number", "33", "--channel", "2"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(readFile(out), testing::programRecord(5, 32, 1, "Live Pad"));
    EXPECT_EQ(readFile(in), editBuffer);
}

// A file whose extra bytes are not an editor's messages would be cut into
// and written damaged; it is refused, whatever the command.
TEST(ChangeCommands, RefuseADumpWithStrayBytesAndWriteNothing) {
    // Eleven bytes framed by F0 and F7, so a complete SysEx message in form. Being well formed
    // must not get it accepted beside a dump.
    const Bytes message{0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x0B, 0x01, 0x02, 0x03, 0xF7};
    const struct {
        const char* command;
        Bytes dump;
    } dumps[] = {{"program", testing::programRecord(7, 5)}, {"bank", testing::bankOfRecords(128, 7)}};
    for (const auto& [command, dump] : dumps) {
        // The lengths matter. Padding adds 22 bytes to a dump, so 22 newlines give a file exactly
        // as long as a padded one, 313 bytes for a program or 37270 for a full bank. Length alone
        // must not lead to a repair.
        for (const Bytes& stray : {Bytes(1, '\n'), Bytes(11, '\n'), Bytes(22, '\n'), message}) {
            Bytes after = dump;
            after.insert(after.end(), stray.begin(), stray.end());
            Bytes before = stray;
            before.insert(before.end(), dump.begin(), dump.end());
            // Stray bytes are tried on both sides, since those in front shift every record from
            // its expected offset.
            for (const Bytes& source : {after, before}) {
                // A new folder for each source, so an output file found below can only come from
                // this run.
                ScratchFolder folder;
                const auto in = folder.write("in.syx", source).string();
                const auto out = (folder.path() / "out.syx").string();
                std::vector<std::string> args{command, in, "-o", out, "--bank", "A"};
                // The program command is given its number too, so that status 1 comes from the
                // file and not from an incomplete command.
                if (std::string(command) == "program") args.insert(args.end(), {"--number", "1"});
                const auto result = runCli(args);
                EXPECT_EQ(result.status, 1) << command << " " << source.size();
                EXPECT_FALSE(result.err.empty());
                EXPECT_FALSE(std::filesystem::exists(out)) << command << " " << source.size();
                EXPECT_EQ(readFile(in), source);
            }
        }
    }
}

// A bank of ten records is changed like a full one, without being filled up to 128. For the padded
// bank the expectation starts from the unpadded dump, while the source file must still hold its
// padding afterwards.
TEST(BankCommand, WritesTheChangedBankOfFullPartialAndPaddedBanks) {
    const struct {
        const char* name;
        Bytes source;
        Bytes dump;  // what is changed: the source after any repair
    } cases[] = {
        {"full.syx", testing::bankOfRecords(128, 7), testing::bankOfRecords(128, 7)},
        {"partial.syx", testing::bankOfRecords(10, 1), testing::bankOfRecords(10, 1)},
        {"padded.syx", testing::padded(testing::bankOfRecords(128, 2)), testing::bankOfRecords(128, 2)},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const auto in = folder.write(c.name, c.source).string();
        const auto out = (folder.path() / "out.syx").string();
        const auto result = runCli({"bank", in, "-o", out, "--bank", "C", "--channel", "4"});
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(result.out, "Everything OK!\nBank changed succesfully\n");
        // C is bank 2 counted from zero; channel 4 is passed as typed.
        EXPECT_EQ(readFile(out), tools::changedBank(c.dump, 2, 4)) << c.name;
        EXPECT_EQ(readFile(in), c.source) << c.name;
    }
}

TEST(ChangeCommands, RefuseAsTheTabsDoAndWriteNothing) {
    ScratchFolder folder;
    const auto program = folder.write("program.syx", testing::programRecord()).string();
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(3)).string();
    // A full bank is 128 records of 291 bytes, 37248 in all, and its padded form has 37270. This
    // file is one byte longer than the longest form accepted.
    const auto tooLong = folder.write("long.syx", testing::withHeader(37271)).string();
    const auto text = folder.write("text.syx", Bytes(50, 'a')).string();
    ScratchFolder elsewhere;
    const auto out = (folder.path() / "out.syx").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"program", bank, "-o", out, "--bank", "A", "--number", "1"},
         "Error: Sorry, you are trying to load a bank instead of a program. Try selecting another file.\n"},
        {{"bank", program, "-o", out, "--bank", "A"},
         "Error: Sorry, you are trying to load a program instead of a bank\n"},
        {{"bank", tooLong, "-o", out, "--bank", "A"},
         "Unhandled format: Sorry, the bank you're trying to load has far more SysEx messages than expected.\n"},
        {{"bank", text, "-o", out, "--bank", "A"}, "Error: Sorry, not a valid SysEx file\n"},
        {{"bank", bank, "-o", bank, "--bank", "A"},
         "Error: You cannot overwrite the same file. Please, choose a different save file\n"},
        {{"bank", bank, "-o", (folder.path() / "missing" / "out.syx").string(), "--bank", "A"},
         "orbelune-cli: " + (folder.path() / "missing" / "out.syx").string() + ": No such file or directory\n"},
    };
    // Messages are compared whole, including the prefix: refusals of a file's contents or
    // destination open with a title, while a failed write names the program and the path.
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.err, c.message);
        EXPECT_TRUE(result.out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    // One case names this bank as its own destination, so an unchanged file shows the refusal came
    // before any writing.
    EXPECT_EQ(readFile(bank), testing::bankOfRecords(3));
}

// The window refuses a destination named as its source; a script copying a
// folder into another keeps the names, so the command line refuses only the
// source itself, under any name.
TEST(ChangeCommands, RefuseTheSourceItselfButNotItsNameElsewhere) {
    ScratchFolder folder;
    ScratchFolder elsewhere;
    const Bytes bank = testing::bankOfRecords(3);
    const auto source = folder.write("x.syx", bank);
    // Both links lead to the same file as x.syx under other names, so comparing path texts would
    // miss them. Writing through either would replace the source's bytes.
    std::filesystem::create_hard_link(source, folder.path() / "hard.syx");
    std::filesystem::create_symlink(source, folder.path() / "soft.syx");
    const auto sameName = (elsewhere.path() / "x.syx").string();
    const auto batch = runCli({"bank", source.string(), "-o", sameName, "--bank", "B"});
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(readFile(sameName), tools::changedBank(bank, 1, 1));
    // The last spelling keeps the name but adds a "./" step to the path, which a plain text
    // comparison would take for another file.
    for (const char* spelling : {"hard.syx", "soft.syx", "./x.syx"}) {
        const auto result = runCli({"bank", source.string(), "-o", (folder.path() / spelling).string(), "--bank", "B"});
        EXPECT_EQ(result.status, 1) << spelling;
        EXPECT_EQ(result.err, "Error: You cannot overwrite the same file. Please, choose a different save file\n")
            << spelling;
    }
    EXPECT_EQ(readFile(source), bank);
}

TEST(ChangeCommands, OutOfRangeValuesAreUsageErrors) {
    ScratchFolder folder;
    const auto in = folder.write("in.syx", testing::programRecord()).string();
    const auto out = (folder.path() / "out.syx").string();
    const std::vector<std::vector<std::string>> mistakes = {
        {"program", in, "-o", out, "--bank", "I", "--number", "1"},
        {"program", in, "-o", out, "--bank", "A", "--number", "0"},
        {"program", in, "-o", out, "--bank", "A", "--number", "129"},
        {"program", in, "-o", out, "--bank", "A", "--number", "12.7"},
        {"program", in, "-o", out, "--bank", "A", "--number", "1", "--channel", "0"},
        {"program", in, "-o", out, "--bank", "A", "--number", "1", "--channel", "17"},
        {"program", in, "--bank", "A", "--number", "1"},
        {"bank", in, "-o", out, "--bank", "AB"},
        {"bank", in, "-o", out},
    };
    for (const auto& args : mistakes) {
        // The bank cases name a file holding a program, which would itself be refused with status
        // 1. Getting the usage status shows that the arguments are checked first.
        EXPECT_EQ(runCli(args).status, kExitUsage) << ::testing::PrintToString(args);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace orbelune::cli
