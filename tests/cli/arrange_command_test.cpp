// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"
#include "model/bank.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Five programs, "Program 1" to "Program 5", in bank A, and a program file.
class Arrange : public ::testing::Test {
protected:
    void SetUp() override {
        bank = folder.write("bank.syx", testing::bankOfRecords(5)).string();
        single = folder.write("single.syx", testing::programRecord(6, 40, 0, "From Elsewhere")).string();
        original = model::Bank::fromDump(testing::readFile(bank)).programs();
    }
    std::string out(const std::string& name) const { return (folder.path() / name).string(); }
    // The bank of the original programs in this order, as the model writes it.
    Bytes bankOf(const std::vector<model::Program>& programs) const { return model::Bank(programs).bytes(); }

    ScratchFolder folder;
    std::string bank;
    std::string single;
    std::vector<model::Program> original;
};

TEST_F(Arrange, AppliesTheEditsInTheOrderGiven) {
    const model::Program elsewhere = model::Program::fromMessage(testing::readFile(single));
    const auto& p = original;
    const struct {
        std::vector<std::string> edits;
        std::vector<model::Program> expected;
        std::string warning;
    } cases[] = {
        {{"--move", "1:3"}, {p[1], p[2], p[0], p[3], p[4]}, ""},
        {{"--move", "5:1"}, {p[4], p[0], p[1], p[2], p[3]}, ""},
        {{"--swap", "2:4"}, {p[0], p[3], p[2], p[1], p[4]}, ""},
        {{"--swap", "1:2", "--move", "1:5"}, {p[0], p[2], p[3], p[4], p[1]}, ""},
        {{"--move", "1:5", "--swap", "1:2"}, {p[2], p[1], p[3], p[4], p[0]}, ""},
        {{"--put", "2=" + single}, {p[0], elsewhere, p[2], p[3], p[4]}, ""},
        {{"--put", "7=" + bank + ":1"}, {p[0], p[1], p[2], p[3], p[4], p[0]},
         "empty slots skipped, the programs after them move up: A-6\n"},
        {{"--clear", "2", "--clear", "4"}, {p[0], p[2], p[4]}, "empty slots skipped, the programs after them move up: A-2 A-4\n"},
        {{"--move", "3:3"}, {p[0], p[1], p[2], p[3], p[4]}, "--move FROM:TO \"3:3\" changed nothing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.edits));
        std::vector<std::string> args{"arrange", bank, "-o", out("arranged.syx")};
        args.insert(args.end(), c.edits.begin(), c.edits.end());
        const auto result = runCli(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(testing::readFile(out("arranged.syx")), bankOf(c.expected));
        EXPECT_EQ(result.err, c.warning.empty() ? "" : "orbelune-cli: " + c.warning);
    }
    EXPECT_EQ(testing::readFile(bank), bankOf(original));
}

TEST_F(Arrange, RenumbersEachProgramToItsSlot) {
    ASSERT_EQ(runCli({"arrange", bank, "--move", "1:5", "--renumber", "-o", out("renumbered.syx")}).status, 0);
    const std::vector<model::Program> written = model::Bank::fromDump(testing::readFile(out("renumbered.syx"))).programs();
    ASSERT_EQ(written.size(), 5u);
    for (std::size_t slot = 0; slot < written.size(); ++slot) EXPECT_EQ(written[slot].number(), slot);
    EXPECT_EQ(written[4].name(), original[0].name());
}

TEST_F(Arrange, ADryRunListsTheBankAndWritesNothing) {
    const auto result = runCli({"arrange", bank, "--swap", "1:2", "--clear", "3", "--dry-run"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "A-1  Program 2       \nA-2  Program 1       \nA-3  Program 4       \nA-4  Program 5       \n");
    EXPECT_EQ(testing::namesIn(folder.path()).size(), 2u);
}

TEST_F(Arrange, RefusesMistakesBeforeWriting) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{"--move", "0:3"}, 2, "--move FROM:TO takes slots 1 to 128, not \"0:3\""},
        {{"--move", "3"}, 2, "--move FROM:TO takes slots 1 to 128, not \"3\""},
        {{"--swap", "1:129"}, 2, "not \"1:129\""},
        {{"--clear", "2:3"}, 2, "--clear SLOT takes slots 1 to 128"},
        {{"--put", "2"}, 2, "--put SLOT=FILE[:N] takes slots 1 to 128"},
        {{"--put", "2=missing.syx"}, 1, "missing.syx"},
        {{"--put", "2=" + bank + ":9"}, 1, "there is no program 9 in this bank: it holds 5 programs"},
        {{"--clear", "1", "--clear", "2", "--clear", "3", "--clear", "4", "--clear", "5"}, 1, "holds no program"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"arrange", bank, "-o", out("never.syx")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, c.status) << c.error;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(out("never.syx"))) << c.error;
    }
    EXPECT_EQ(runCli({"arrange", bank, "--move", "1:2"}).status, 2);
    EXPECT_EQ(runCli({"arrange", bank, "--move", "1:2", "-o", bank}).status, 1);
    EXPECT_EQ(testing::readFile(bank), bankOf(original));
}

}  // namespace
}  // namespace orbelune::cli
