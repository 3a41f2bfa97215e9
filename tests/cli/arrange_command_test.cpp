// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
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
    // Runs before each test, in a folder of that test's own. The single program comes from bank
    // index 6 and number 40, far from bank A's first five slots, so a put that left its letter or
    // number alone would show.
    void SetUp() override {
        bank = folder.write("bank.syx", testing::bankOfRecords(5)).string();
        single = folder.write("single.syx", testing::programRecord(6, 40, 0, "From Elsewhere")).string();
        original = model::Bank::fromDump(testing::readFile(bank)).programs();
    }
    // Only names a path and creates nothing, so a test can take the file's absence as proof that
    // the command did not write.
    std::string out(const std::string& name) const { return (folder.path() / name).string(); }
    // The bank of the original programs in this order, as the model writes it.
    Bytes bankOf(const std::vector<model::Program>& programs) const { return model::Bank(programs).bytes(); }

    ScratchFolder folder;
    std::string bank;
    std::string single;
    std::vector<model::Program> original;
};

TEST_F(Arrange, AppliesTheEditsInTheOrderGivenAndNumbersEachProgramByItsSlot) {
    // A program put in takes the bank's letter with its slot's number.
    model::Program elsewhere = model::Program::fromMessage(testing::readFile(single));
    // The single file says bank 6 and the arranged bank is A, index 0. The number is left for the
    // loop below, which sets it from the slot.
    elsewhere.setBank(0);
    // Indexes here count from 0 and the command's slots from 1: "1:3" takes p[0] out of slot 1,
    // p[1] and p[2] move up, and p[0] lands in slot 3.
    const auto& p = original;
    const struct {
        // Applied from left to right. Swapping 1:2 gives p1 p0 p2 p3 p4, and moving 1:5 then gives
        // p0 p2 p3 p4 p1; the other way round the result is p2 p1 p3 p4 p0.
        std::vector<std::string> edits;
        // Slot by slot, from A-1; nothing for an empty slot.
        std::vector<std::optional<model::Program>> expected;
        // The whole of the error output after its "orbelune-cli: " prefix. Empty means that
        // nothing at all may be printed there.
        std::string warning;
    } cases[] = {
        {{"--move", "1:3"}, {p[1], p[2], p[0], p[3], p[4]}, ""},
        {{"--move", "5:1"}, {p[4], p[0], p[1], p[2], p[3]}, ""},
        {{"--swap", "2:4"}, {p[0], p[3], p[2], p[1], p[4]}, ""},
        {{"--swap", "1:2", "--move", "1:5"}, {p[0], p[2], p[3], p[4], p[1]}, ""},
        {{"--move", "1:5", "--swap", "1:2"}, {p[2], p[1], p[3], p[4], p[0]}, ""},
        {{"--put", "2=" + single}, {p[0], elsewhere, p[2], p[3], p[4]}, ""},
        {{"--put", "5=" + bank + ":1"}, {p[0], p[1], p[2], p[3], p[0]}, ""},
        {{"--put", "7=" + bank + ":1"}, {p[0], p[1], p[2], p[3], p[4], std::nullopt, p[0]},
         "empty slots, left out of the file while every program keeps its slot: A-6\n"},
        {{"--clear", "2", "--clear", "4"}, {p[0], std::nullopt, p[2], std::nullopt, p[4]},
         "empty slots, left out of the file while every program keeps its slot: A-2 A-4\n"},
        {{"--clear", "1"}, {std::nullopt, p[1], p[2], p[3], p[4]},
         "empty slots, left out of the file while every program keeps its slot: A-1\n"},
        // After the last program too: the file ends sooner.
        {{"--clear", "5"}, {p[0], p[1], p[2], p[3]},
         "empty slots, left out of the file while every program keeps its slot: A-5\n"},
        {{"--clear", "2", "--clear", "4", "--clear", "5"}, {p[0], std::nullopt, p[2]},
         "empty slots, left out of the file while every program keeps its slot: A-2 A-4 A-5\n"},
        {{"--put", "9=" + bank + ":1", "--clear", "9"}, {p[0], p[1], p[2], p[3], p[4]}, ""},
        {{"--move", "3:3"}, {p[0], p[1], p[2], p[3], p[4]}, "--move FROM:TO \"3:3\" changed nothing\n"},
        // The flag of the old renumbering changes nothing: every arrangement numbers so.
        {{"--move", "1:3", "--renumber"}, {p[1], p[2], p[0], p[3], p[4]}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.edits));
        std::vector<std::string> args{"arrange", bank, "-o", out("arranged.syx")};
        args.insert(args.end(), c.edits.begin(), c.edits.end());
        const auto result = runCli(args);
        ASSERT_EQ(result.status, 0) << result.err;
        std::vector<model::Program> expected;
        for (std::size_t slot = 0; slot < c.expected.size(); ++slot) {
            // An empty slot adds no record, but the index still moves on. After clearing slots 2
            // and 4 the file holds three programs, numbered 0, 2 and 4.
            if (!c.expected[slot]) continue;
            model::Program program = *c.expected[slot];
            program.setNumber(static_cast<std::uint8_t>(slot));
            expected.push_back(program);
        }
        // Compares whole files byte for byte, so a wrong number, letter or order fails as surely
        // as a wrong sound.
        EXPECT_EQ(testing::readFile(out("arranged.syx")), bankOf(expected));
        EXPECT_EQ(result.err, c.warning.empty() ? "" : "orbelune-cli: " + c.warning);
        // The dry run names exactly the slots the file holds.
        args.push_back("--dry-run");
        std::string listed;
        for (const model::Program& program : expected) {
            // Stored numbers count from 0 and the listing from 1, so number 2 is listed as A-3.
            listed += "A-" + std::to_string(*program.number() + 1) + "  " + program.name() + "\n";
        }
        EXPECT_EQ(runCli(args).out, listed);
    }
    // Every case reads this same bank, so it must come through all the runs unchanged.
    EXPECT_EQ(testing::readFile(bank), bankOf(original));
}

// Stored numbers decide the slots as long as they are distinct. When two programs claim the same
// slot, the command falls back on their order in the file and says so.
TEST_F(Arrange, TakesABanksProgramsAtTheSlotsTheirNumbersNameOrSaysWhyNot) {
    const std::string gapped = folder.write("gapped.syx", testing::joined({
        testing::programRecord(7, 2, 0, "Brass Set 1"), testing::programRecord(7, 3, 0, "Brass Swell"),
        testing::programRecord(7, 10, 0, "Far Away")})).string();
    // Numbers 2, 3 and 10 stand for slots 3, 4 and 11. Swapping 3 with the empty slot 2 moves
    // "Brass Set 1" to H-2 and leaves H-3 empty, so the gaps are 1, 3 and 5 to 10.
    const auto kept = runCli({"arrange", gapped, "--swap", "3:2", "--dry-run"});
    EXPECT_EQ(kept.out, "H-2  Brass Set 1     \nH-4  Brass Swell     \nH-11  Far Away        \n");
    EXPECT_EQ(kept.err, "orbelune-cli: empty slots, left out of the file while every program keeps its slot: "
                        "H-1 H-3 H-5 H-6 H-7 H-8 H-9 H-10\n");
    const std::string repeated = folder.write("repeated.syx", testing::joined({
        testing::programRecord(7, 4, 0, "One"), testing::programRecord(7, 4, 0, "Two")})).string();
    // Both programs carry number 4, so they are taken as slots 1 and 2, and the swap lists "Two"
    // first.
    const auto byPosition = runCli({"arrange", repeated, "--swap", "1:2", "--dry-run"});
    EXPECT_EQ(byPosition.out, "H-1  Two             \nH-2  One             \n");
    EXPECT_NE(byPosition.err.find("repeat or are missing"), std::string::npos) << byPosition.err;
}

// A program that is not one whole dump never goes into a bank: a put and a
// create refuse it by its file and write nothing; an edit buffer goes in as
// its slot's program dump, and the bank written is whole.
TEST_F(Arrange, PutsAndCreatesOnlyProgramsThatCanBeRecordsOfABank) {
    // One byte taken from the middle leaves 290 bytes with the first and last bytes in place, so
    // only the length gives the cut away.
    Bytes cutShort = testing::programRecord(0, 2, 0, "Cut Short");
    cutShort.erase(cutShort.begin() + 100);
    Bytes olderProtocol = testing::programRecord(0, 2, 0, "Older");
    // Two bytes fewer make 289, and the version byte is changed along with the length so that the
    // dump reads as one of the older protocol.
    olderProtocol.erase(olderProtocol.begin() + 100, olderProtocol.begin() + 102);
    olderProtocol[model::kProtocolVersionOffset] = 0x06;
    // A program cut short is said so in the words of every command; one of
    // the older protocol is whole, but no record of a bank.
    const struct {
        const char* file;
        Bytes bytes;
        // What follows the program's path in the error, so the check also proves that the refusal
        // names the right file.
        const char* said;
    } refused[] = {{"t290.syx", cutShort, ": Error: Sorry, the program is cut short: 290 bytes"},
                   {"p289.syx", olderProtocol, " holds a program of 289 bytes"}};
    for (const auto& c : refused) {
        const std::string program = folder.write(c.file, c.bytes).string();
        // In both commands the refused program comes beside good ones: it is put into a full
        // bank's slot 5, or given second to create. One bad program must stop the whole file.
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"arrange", bank, "--put", "5=" + program, "-o", out("new.syx")},
              std::vector<std::string>{"create", single, program, "-o", out("new.syx"), "--bank", "A"}}) {
            const auto result = runCli(words);
            EXPECT_EQ(result.status, 1) << words[0] << " " << c.file;
            EXPECT_NE(result.err.find(program + c.said), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
            // All the runs share this output path and nothing removes it, so a file written by one
            // would fail the later ones too.
            EXPECT_FALSE(std::filesystem::exists(out("new.syx"))) << words[0] << " " << c.file;
        }
    }
    const std::string edited = folder.write("edited.syx", testing::editBuffer("Edited Here")).string();
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"arrange", bank, "--put", "5=" + edited, "-o", out("arranged.syx")},
          std::vector<std::string>{"create", single, edited, "--bank", "A", "-o", out("created.syx")}}) {
        ASSERT_EQ(runCli(words).status, 0) << words[0];
        // Both word lists end with the output path, which is how the last word finds the file to
        // inspect. Keep -o last when changing them.
        const auto info = runCli({"info", words[words.size() - 1]});
        EXPECT_EQ(info.status, 0) << info.out;
        EXPECT_NE(info.out.find("Edited Here"), std::string::npos) << info.out;
    }
}

// Status 2 is for arguments that cannot be read as slots, such as 0:3 or 1:129 when slots run from
// 1 to 128. Status 1 is for well-formed edits that cannot be carried out: a missing file, program
// 9 of a bank of 5, or a bank with every program cleared.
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
    // With neither -o nor --dry-run the result has nowhere to go, which counts as a mistake in the
    // arguments.
    EXPECT_EQ(runCli({"arrange", bank, "--move", "1:2"}).status, 2);
    // Naming the input as the output is refused with status 1, and the next check shows that the
    // bank was not overwritten.
    EXPECT_EQ(runCli({"arrange", bank, "--move", "1:2", "-o", bank}).status, 1);
    EXPECT_EQ(testing::readFile(bank), bankOf(original));
}

}  // namespace
}  // namespace orbelune::cli
