// SPDX-License-Identifier: MIT
// A library whose database is lost is brought back from its folders and the
// newest copy of its marks and sets; a copy that cannot be written is said
// on standard error, and the change it followed is made all the same.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "library/marks_copies.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::runCli;
using testing::ScratchFolder;

struct LibraryCopies : ::testing::Test {
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        bank = folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                                testing::programOfSettings(1, "Cold Lead", {{39, 200}})}))
                   .string();
        ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "sounds").string()}).status, 0);
    }
    ScratchFolder folder;
    std::string bank;
    std::string db = (folder.path() / "library.sqlite3").string();
};

// As the manual tells it: the lost library put aside, its folders added
// again, the newest copy imported.
TEST_F(LibraryCopies, BringBackALostLibraryInThreeCommands) {
    ASSERT_EQ(runCli({"library", "--library", db, "mark", bank + ":1", "--favourite", "--tag", "Warm", "--note", "x"})
                  .status,
              0);
    ASSERT_EQ(runCli({"library", "--library", db, "set", "Gig", "--add", bank + ":2", bank + ":1"}).status, 0);
    ASSERT_EQ(runCli({"library", "--library", db, "mark", bank + ":2", "--hide"}).status, 0);
    const auto before = runCli({"library", "--library", db, "marks", "--export", "-"});
    ASSERT_EQ(before.status, 0) << before.err;

    std::filesystem::rename(db, db + ".lost");
    ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "sounds").string()}).status, 0);
    const std::optional<std::filesystem::path> newest = library::newestMarksCopy(db);
    ASSERT_TRUE(newest);
    const auto imported = runCli({"library", "--library", db, "marks", "--import", newest->string()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "The marks of 2 sounds merged into the library\nSet \"Gig\" added\n");

    EXPECT_EQ(runCli({"library", "--library", db, "marks", "--export", "-"}).out, before.out);
    EXPECT_EQ(runCli({"library", "--library", db, "set", "Gig", "--list"}).out.substr(0, 14), "1  Cold Lead  ");
}

// Each command that changes what users make, with no folder for its copy:
// the change is made, the command ends as it would, and says so.
TEST_F(LibraryCopies, NotWrittenAreSaidAndTheChangeIsMade) {
    const std::string marks = (folder.path() / "marks.json").string();
    ASSERT_EQ(runCli({"library", "--library", db, "mark", bank + ":2", "--tag", "Cold"}).status, 0);
    ASSERT_EQ(runCli({"library", "--library", db, "marks", "--export", marks}).status, 0);
    // A file where the folder would be stops even root.
    std::filesystem::remove_all(library::marksCopiesFolder(db));
    folder.write("library.sqlite3.marks", {});
    const std::string warning = "orbelune-cli: warning: " + library::marksCopiesFolder(db).string() +
                                ": Not a directory: no copy of the marks and sets was written beside the library; "
                                "the change is in the library all the same\n";
    // What the import gives back.
    ASSERT_EQ(runCli({"library", "--library", db, "mark", bank + ":2", "--untag", "Cold"}).status, 0);
    const struct {
        std::vector<std::string> change;
        std::vector<std::string> look;
        const char* seen;
    } cases[] = {
        {{"mark", bank + ":1", "--favourite"}, {"find", "--favourite"}, "  Warm Pad"},
        {{"set", "Gig", "--add", bank + ":1"}, {"sets"}, "Gig\t1\n"},
        {{"marks", "--import", marks}, {"tags"}, "Cold\t1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.front());
        std::vector<std::string> change{"library", "--library", db};
        change.insert(change.end(), c.change.begin(), c.change.end());
        const auto changed = runCli(change);
        EXPECT_EQ(changed.status, 0);
        EXPECT_EQ(changed.err, warning);
        std::vector<std::string> look{"library", "--library", db};
        look.insert(look.end(), c.look.begin(), c.look.end());
        EXPECT_EQ(runCli(look).out.substr(0, std::string(c.seen).size()), c.seen);
    }
    // A change of nothing writes no copy, and has nothing to say.
    const auto again = runCli({"library", "--library", db, "mark", bank + ":1", "--favourite"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
}

}  // namespace
}  // namespace orbelune::cli
