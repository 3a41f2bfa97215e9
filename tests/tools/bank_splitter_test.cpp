// SPDX-License-Identifier: MIT
#include "tools/bank_splitter.h"

#include <gtest/gtest.h>

#include <set>

#include "support/dumps.h"
#include "support/shown.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using testing::bankOfRecords;
using testing::Bytes;
using testing::readFile;
using testing::ScratchFolder;

using testing::namesIn;

// Splits banks into scratch folders and checks the names of the files, the bytes in each and the
// outcome returned. A whole record is 291 bytes long, so the file of program k, counted from one,
// must hold the bank's bytes from 291 * (k - 1) up to 291 * k. A split must only create files: it
// stops at the first name already taken and keeps what it wrote before. The last test joins the
// parts again and expects the original bank.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// The file of the k-th program (from 1) of a bank made by bankOfRecords.
std::filesystem::path fileOfProgram(const std::filesystem::path& folder, std::size_t k) {
    // splitFileName counts positions from zero, hence k - 1; the last of k names is the one of the
    // k-th program.
    return folder / splitFileName(k - 1, testing::namesOfBankOfRecords(k).back());
}

const tools::Message kSplit{"Success!", "Everything OK!\nBank splitted succesfully", tools::MessageKind::Success};
const tools::Message kCannotWrite{"Error", "Cannot write to destination folder.", tools::MessageKind::Error};

// The position counts from one, as the message shows it, whereas SplitNameTaken counts from zero:
// program 5 in the text is .program = 4.
tools::Message nameTaken(const std::string& name, int position) {
    return {"Error",
            "Cannot write to destination folder.\nA file named \"" + name +
                "\" is there already: the split stopped at program " + std::to_string(position) + ".",
            tools::MessageKind::Error};
}

// Each replaced character becomes exactly one underscore and nothing is trimmed, so the spaces
// that pad a name stay visible in the file name. Dots are kept: with the number in front, even
// ".." can only become "1_...syx", never a step up to the parent folder.
TEST(SplitFileName, NumbersFromOneAndMakesEveryNameAPlainFileName) {
    // Control bytes are replaced, those from 0x80 to 0x9F included, while 0xE9 and 0xA0 are read
    // as Latin-1 and come out as U+00E9 and U+00A0.
    const struct {
        std::size_t position;
        std::string name;
        std::string file;
    } cases[] = {
        {0, "Pad ", "1_Pad_.syx"},
        {127, "Brass Set 1     ", "128_Brass_Set_1_____.syx"},
        {4, "", "5_.syx"},
        {9, "../../etc", "10_.._.._etc.syx"},
        {0, "a/b\\c:d*e?f\"g<h>i|j", "1_a_b_c_d_e_f_g_h_i_j.syx"},
        {0, "tab\there\x7F\x01", "1_tab_here__.syx"},
        {0, "Caf\xE9", "1_Caf\u00E9.syx"},
        {0, "C1\x80\x85\x9B\x9F", "1_C1____.syx"},
        {0, "nbsp\xA0", "1_nbsp\u00A0.syx"},
        {0, "..", "1_...syx"},
    };
    for (const auto& [position, name, file] : cases) EXPECT_EQ(splitFileName(position, name), file) << name;
}

TEST(DividiBank, WritesEveryRecordOfAFullBankToItsOwnFile) {
    ScratchFolder source;
    ScratchFolder out;
    const Bytes bank = bankOfRecords(128, 3);
    const auto bankFile = source.write("bank.syx", bank);

    EXPECT_EQ(splitBankFile(bankFile, out.path()), kSplit);

    EXPECT_EQ(namesIn(out.path()).size(), 128u);
    for (std::size_t k = 1; k <= 128; ++k) {
        // For the last program, k = 128, this is the range from 36957 up to 37248, the end of the
        // bank.
        EXPECT_EQ(readFile(fileOfProgram(out.path(), k)), slice(bank, 291 * (k - 1), 291 * k)) << k;
    }
    // Written out in full to pin the padding: "Program 1" has 9 characters and is filled up to 16,
    // which gives seven underscores.
    EXPECT_TRUE(std::filesystem::exists(out.path() / "1_Program_1_______.syx"));
    EXPECT_TRUE(std::filesystem::exists(out.path() / "128_Program_128_____.syx"));
    EXPECT_EQ(readFile(bankFile), bank);
}

TEST(DividiBank, GivesAShortLastRecordItsOwnShortFile) {
    ScratchFolder source;
    ScratchFolder out;
    Bytes bank = bankOfRecords(11);
    // Ten whole records take 2910 bytes, which leaves 285 for the eleventh instead of 291. Its
    // name, sixteen characters from offset 265, still lies inside them.
    bank.resize(2910 + 285);
    EXPECT_EQ(splitBankFile(source.write("bank.syx", bank), out.path()), kSplit);
    EXPECT_EQ(namesIn(out.path()).size(), 11u);
    EXPECT_EQ(readFile(out.path() / "11_Program_11______.syx"), slice(bank, 2910, 3195));
}

TEST(DividiBank, ProgramsOfTheSameNameGetFilesOfTheirOwn) {
    ScratchFolder source;
    ScratchFolder out;
    Bytes bank = testing::programRecord(0, 0, 0, "Twin");
    const Bytes second = testing::programRecord(0, 1, 0, "Twin");
    bank.insert(bank.end(), second.begin(), second.end());
    EXPECT_EQ(splitBankFile(source.write("bank.syx", bank), out.path()), kSplit);
    // The position in front is all that keeps the two names apart; without it the second file
    // would collide with the first.
    EXPECT_EQ(namesIn(out.path()), (std::set<std::string>{"1_Twin____________.syx", "2_Twin____________.syx"}));
}

TEST(DividiBank, ANameWithFolderSeparatorsStaysInTheFolder) {
    ScratchFolder source;
    ScratchFolder out;
    // The folder that the first program's name points at really exists, so the test can check that
    // it stays empty.
    std::filesystem::create_directory(out.path() / "sub");
    // Each slash turns into an underscore, which keeps both names single path components: "/abs"
    // gives "2__abs", where the second underscore stands for the slash.
    Bytes bank = testing::programRecord(0, 0, 0, "../sub/x");
    const Bytes second = testing::programRecord(0, 1, 0, "/abs");
    bank.insert(bank.end(), second.begin(), second.end());
    EXPECT_EQ(splitBankFile(source.write("bank.syx", bank), out.path()), kSplit);
    EXPECT_EQ(namesIn(out.path()),
              (std::set<std::string>{"sub", "1_.._sub_x________.syx", "2__abs____________.syx"}));
    EXPECT_TRUE(std::filesystem::is_empty(out.path() / "sub"));
}

TEST(DividiBank, StopsAtAFileThatExistsAndKeepsItAndTheFilesBefore) {
    ScratchFolder source;
    ScratchFolder out;
    const Bytes bank = bankOfRecords(10);
    // A single byte 42 cannot be mistaken for a record, so it shows whether the file was touched.
    const auto fifth = out.write("5_Program_5_______.syx", Bytes{42});

    const Outcome split = splitBankFile(source.write("bank.syx", bank), out.path());
    EXPECT_EQ(split, nameTaken("5_Program_5_______.syx", 5));
    // The reason's fields: the name taken, and the program (from 0) it stopped at.
    EXPECT_TRUE((split == reason::SplitNameTaken{.name = "5_Program_5_______.syx", .program = 4}));

    // Four files from the split and the one that was there before.
    EXPECT_EQ(namesIn(out.path()).size(), 5u);
    EXPECT_EQ(readFile(fifth), Bytes{42});
    // Program 4 spans bytes 873 up to 1164; its file stays, whole, although the split failed right
    // after it.
    EXPECT_EQ(readFile(out.path() / "4_Program_4_______.syx"), slice(bank, 873, 1164));
}

TEST(DividiBank, NeverWritesThroughALinkOfTheSameName) {
    ScratchFolder source;
    ScratchFolder out;
    const auto victim = source.write("victim", Bytes{1, 2});
    // A link counts as a taken name. Opening it for writing would have changed the victim, which
    // lies in another folder.
    std::filesystem::create_symlink(victim, out.path() / "1_Program_1_______.syx");
    EXPECT_EQ(splitBankFile(source.write("bank.syx", bankOfRecords(2)), out.path()),
              nameTaken("1_Program_1_______.syx", 1));
    EXPECT_EQ(readFile(victim), (Bytes{1, 2}));
}

TEST(DividiBank, ASecondSplitIntoTheSameFolderWritesNothing) {
    ScratchFolder source;
    ScratchFolder out;
    const auto bankFile = source.write("bank.syx", bankOfRecords(3));
    EXPECT_EQ(splitBankFile(bankFile, out.path()), kSplit);
    // The same bank gives the same file names, so the second run already stops at program 1.
    EXPECT_EQ(splitBankFile(bankFile, out.path()), nameTaken("1_Program_1_______.syx", 1));
    EXPECT_EQ(namesIn(out.path()).size(), 3u);
}

TEST(DividiBank, AFolderThatCannotTakeFilesIsReported) {
    ScratchFolder source;
    const auto bankFile = source.write("bank.syx", bankOfRecords(3));
    // A missing destination folder and a missing bank file give the same message, so a caller
    // cannot tell the two apart by it.
    EXPECT_EQ(splitBankFile(bankFile, source.path() / "missing"), kCannotWrite);
    EXPECT_EQ(splitBankFile(source.path() / "gone.syx", source.path()), kCannotWrite);
}

TEST(SplitThenJoin, GivesBackTheBank) {
    ScratchFolder source;
    ScratchFolder out;
    const Bytes bank = bankOfRecords(128, 6);
    ASSERT_EQ(splitBankFile(source.write("bank.syx", bank), out.path()), kSplit);
    Bytes joined;
    // The parts are fetched by number, not in the order of their names, where "10_" would come
    // before "2_".
    for (std::size_t k = 1; k <= 128; ++k) {
        const Bytes part = readFile(fileOfProgram(out.path(), k));
        joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(joined, bank);
}

}  // namespace
}  // namespace orbelune::tools
