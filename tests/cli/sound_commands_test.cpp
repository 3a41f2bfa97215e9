// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "model/program.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Drives the rename, compare and dupes commands through runCli and checks the exit status, the two
// output texts and the files left on disk. Each test builds its banks in a ScratchFolder of its
// own, so no test depends on another. The comparison test uses rename to make its second bank, so
// it relies on that command working.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(RenameCommand, WritesACopyWithTheProgramRenamed) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(4);
    const auto source = folder.write("bank.syx", bank).string();
    const auto copy = (folder.path() / "renamed.syx").string();
    const auto result = runCli({"rename", source, "--position", "2", "--name", "Warm Pad", "-o", copy, "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Names are reported at their stored width of 16 characters, so "Warm Pad" comes back with
    // eight trailing spaces.
    EXPECT_EQ(result.out, "{\"source\": \"" + source + "\", \"destination\": \"" + copy +
                              "\", \"position\": 2, \"old_name\": \"Program 2       \", \"new_name\": \"Warm Pad        \"}\n");
    const Bytes written = testing::readFile(copy);
    // A record takes 291 bytes and positions count from 1, so position 2 starts at (2 - 1) * 291 =
    // 291.
    EXPECT_EQ(model::Program::fromMessage(std::span(written).subspan(291, 291)).name(), "Warm Pad        ");
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 291), Bytes(bank.begin(), bank.begin() + 291));
    EXPECT_EQ(testing::readFile(source), bank);
}

TEST(RenameCommand, RefusesWhatCannotBeDone) {
    ScratchFolder folder;
    const auto source = folder.write("p.syx", testing::programRecord()).string();
    const auto out = (folder.path() / "out.syx").string();
    // Each case must fail with status 1 and say why. "Seventeen letters" is 17 characters long,
    // one over the limit, and position 2 is one past the single program in the source.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"rename", source, "--name", "Seventeen letters", "-o", out}, "1 to 16 characters"},
        {{"rename", source, "--position", "2", "--name", "X", "-o", out}, "there is no program 2"},
        {{"rename", source, "--name", "X", "-o", source}, "You cannot overwrite the same file."},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 1) << c.said;
        EXPECT_TRUE(contains(result.err, c.said)) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CompareCommand, ListsThePositionsThatDifferAndSumsUp) {
    ScratchFolder folder;
    const auto a = folder.write("a.syx", testing::bankOfRecords(3)).string();
    const auto renamed = (folder.path() / "b.syx").string();
    // An ASSERT, because without the renamed copy the comparison below would have no second bank.
    ASSERT_EQ(runCli({"rename", a, "--position", "3", "--name", "Other", "-o", renamed}).status, 0);
    const auto result = runCli({"compare", a, renamed});
    EXPECT_EQ(result.status, 0);
    // Positions that match are counted but not listed: two are the same and one differs in its
    // name alone, which makes three. The status stays 0 although the banks differ.
    EXPECT_EQ(result.out,
              "    3  renamed     Program 3         Other           \n"
              "3 positions: 2 same, 1 renamed only, 0 different, 0 only in A, 0 only in B; 0 sounds of B elsewhere in A\n");
}

TEST(DupesCommand, GroupsSoundsAcrossFoldersAndSkipsRefusedFiles) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "deep" / "er");
    // The two programs get different sounds, so the one in Second.SYX can match position 2 of the
    // bank and nothing else.
    const Bytes second = testing::withSound(testing::programRecord(0, 1, 0, "Program 2"), 2);
    const Bytes bank = testing::joined({testing::withSound(testing::programRecord(0, 0, 0, "Program 1"), 1), second});
    folder.write("bank.syx", bank);
    folder.write("deep/er/Second.SYX", second);
    // The same bytes under a .txt name must not count as a third place, nor as a skipped file; the
    // upper-case .SYX above must count.
    folder.write("deep/notes.txt", second);
    folder.write("deep/broken.syx", Bytes(400, 'a'));
    const auto result = runCli({"dupes", folder.path().string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(contains(result.out, ", 2 places:\n  Program 2         " + (folder.path() / "bank.syx").string() +
                                         ":2\n  Program 2         " +
                                         (folder.path() / "deep/er/Second.SYX").string() + ":1\n"))
        << result.out;
    EXPECT_TRUE(contains(result.out, "1 sound in more than one place, in 2 files (1 skipped)"));
    EXPECT_TRUE(contains(result.err, "broken.syx: skipped:"));
}

}  // namespace
}  // namespace orbelune::cli
