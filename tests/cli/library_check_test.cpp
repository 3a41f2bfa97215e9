// SPDX-License-Identifier: MIT
// library check: exit 0 and a line for a library that is whole, 1 and every
// problem for a damaged one; with --repair, the library made again and what
// could not be saved said.
#include <gtest/gtest.h>

#include <functional>

#include "cli_runner.h"
#include "library/marks_copies.h"
#include "support/damaged_library.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Runs the check action on a real library file damaged on purpose, and compares exit status,
// standard output and standard error. Every test starts from the same state: a folder of one bank
// with two programs, indexed into a library that also holds a set of both. The tests then change
// the database file directly, between one command and the next, so the order is build, damage,
// check, and in one test repair. What passes from step to step is the file at db and what repair
// leaves beside it.
class LibraryCheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        // The two programs differ in the value of one setting, 10 against 200, and not by name
        // alone.
        folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                         testing::programOfSettings(1, "Cold Lead", {{39, 200}})}));
        ASSERT_EQ(runCli({"library", "--library", db, "add", sounds}).status, 0);
        // Typed positions count from 1. The set_sounds table counts from 0, so the row the tests
        // damage with position = 1 is the one reported as position 2, Cold Lead.
        ASSERT_EQ(runCli({"library", "--library", db, "set", "gig", "--add", sounds + "/bank.syx:1",
                          sounds + "/bank.syx:2"}).status, 0);
    }

    // Declared first because db and sounds are built from its path, and members are initialised in
    // the order they are declared.
    ScratchFolder folder;
    std::string db = (folder.path() / "library.sqlite3").string();
    std::string sounds = (folder.path() / "sounds").string();
};

// A whole library gives exit 0 at both depths, and --repair then has nothing to do.
TEST_F(LibraryCheckCommand, SaysAWholeLibraryIsWholeWithExitZero) {
    const auto quick = runCli({"library", "--library", db, "check"});
    EXPECT_EQ(quick.status, 0);
    EXPECT_EQ(quick.out, db + ": nothing wrong found by SQLite's quick check and the library's own\n");
    EXPECT_EQ(quick.err, "");
    const auto full = runCli({"library", "--library", db, "check", "--full", "--json"});
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.out, "{\"library\": \"" + db + "\", \"check\": \"full\", \"whole\": true, \"problems\": []}\n");
    const auto repair = runCli({"library", "--library", db, "check", "--repair"});
    EXPECT_EQ(repair.status, 0);
    EXPECT_EQ(repair.out, db + ": nothing wrong found by SQLite's quick check and the library's own: nothing was "
                               "repaired\n");
    // A repair keeps the old file under this name, so its absence shows that a whole library was
    // not made again.
    EXPECT_FALSE(std::filesystem::exists(db + ".damaged"));
}

TEST_F(LibraryCheckCommand, SaysEveryProblemOfADamagedLibraryWithExitOne) {
    // A name stands where a fingerprint belongs. zeroblob(length(sounds)) keeps the blob's length,
    // so only a check that compares the contents can notice it.
    testing::changeBehindItsBack(db, "UPDATE set_sounds SET sound = 'Cold Lead' WHERE position = 1; "
                                     "UPDATE packed_sounds SET sounds = zeroblob(length(sounds))");
    const auto checked = runCli({"library", "--library", db, "check"});
    EXPECT_EQ(checked.status, 1);
    // The packed sounds are reported before the set, although the set was damaged first: the order
    // is the check's own.
    EXPECT_EQ(checked.out, db + ": 2 problems found:\n"
                                "  the packed sounds of " + sounds + "/bank.syx are not its programs' sounds: a search "
                                "for similar sounds measures the wrong ones\n"
                                "  set 'gig' position 2 holds no sound's fingerprint\n");
    // The advice goes to standard error, so standard output holds the report alone.
    EXPECT_EQ(checked.err, "orbelune-cli: " + db + ": the library is damaged: 'orbelune-cli library check --repair' "
                           "keeps the damaged file aside and makes the library again from what can be read\n");
    const auto json = runCli({"library", "--library", db, "--json", "check"});
    EXPECT_EQ(json.status, 1);
    // The match stops before the words, which hold the path of this run's folder.
    EXPECT_NE(json.out.find("\"whole\": false, \"problems\": [{\"kind\": \"packed_sounds_out_of_step\", \"words\": "),
              std::string::npos) << json.out;
    // The closing brackets in the match show that this is the last problem and that nothing
    // follows the report.
    EXPECT_NE(json.out.find("{\"kind\": \"set_sound_not_a_fingerprint\", \"words\": \"set 'gig' position 2 holds no "
                            "sound's fingerprint\"}]}\n"),
              std::string::npos) << json.out;
}

// Each way a library is damaged on purpose ends with exit 1 and its words.
TEST_F(LibraryCheckCommand, ExitsOneForEachWayALibraryIsDamaged) {
    // Each damage is a function so that it runs inside the loop, on a file just put back. The text
    // looked for is a fragment: SQLite's message is cut where the page number starts.
    const struct {
        const char* what;
        std::function<void()> damage;
        std::string said;
    } cases[] = {
        {"a page overwritten", [&] { testing::overwritePageOf(db, "programs"); }, "  SQLite finds its pages damaged: Page "},
        {"a program row without its file row", [&] { testing::changeBehindItsBack(db, "DELETE FROM files"); },
         "  2 programs are kept under a file the library no longer holds (1)\n"},
        {"a packed sound that does not match",
         [&] { testing::changeBehindItsBack(db, "UPDATE packed_sounds SET sounds = zeroblob(length(sounds))"); },
         "  the packed sounds of " + sounds + "/bank.syx are not its programs' sounds"},
        {"a set's sound not a fingerprint",
         [&] { testing::changeBehindItsBack(db, "UPDATE set_sounds SET sound = 'Cold Lead' WHERE position = 1"); },
         "  set 'gig' position 2 holds no sound's fingerprint\n"},
    };
    // Taken once while the library is whole, and written back before each case, so that one damage
    // is never added to another.
    const Bytes whole = testing::readFile(db);
    for (const auto& c : cases) {
        testing::writeFile(db, whole);
        c.damage();
        // "--quick" is only a label here: the quick check is the one run without an option. The
        // file is not put back between the two depths, so a check that mended anything by itself
        // would fail the second run.
        for (const char* depth : {"--quick", "--full"}) {
            std::vector<std::string> words{"library", "--library", db, "check"};
            if (std::string(depth) == "--full") words.push_back(depth);
            const auto checked = runCli(words);
            EXPECT_EQ(checked.status, 1) << c.what << " " << depth;
            EXPECT_NE(checked.out.find(c.said), std::string::npos) << c.what << " " << depth << ": " << checked.out;
            EXPECT_TRUE(checked.err.ends_with("the library is damaged: 'orbelune-cli library check --repair' keeps "
                                              "the damaged file aside and makes the library again from what can be "
                                              "read\n"))
                << c.what << ": " << checked.err;
        }
    }
}

// Repairs twice: first with most of the library readable, then with none of it.
TEST_F(LibraryCheckCommand, RepairsAndSaysWhatCouldNotBeSaved) {
    // The row is changed first, while SQLite still has whole pages to write to.
    testing::changeBehindItsBack(db, "UPDATE set_sounds SET sound = 'Cold Lead' WHERE position = 1");
    testing::overwritePageOf(db, "programs");
    // Read before the repair, to show below that the file kept aside is the damaged one byte for
    // byte.
    const Bytes damaged = testing::readFile(db);
    const auto repaired = runCli({"library", "--library", db, "check", "--repair"});
    EXPECT_EQ(repaired.status, 0) << repaired.err;
    const std::string after = repaired.out.substr(repaired.out.find("The damaged"));
    // The newest copy of the marks and sets, written by the set's change.
    const std::string copy = library::newestMarksCopy(db).value().string();
    // The folder is indexed again from disk, hence 2 programs. No sound was ever marked, hence 0
    // marks. The set survives without its second position.
    EXPECT_EQ(after, "The damaged library is kept as " + db + ".damaged.\n"
                     "Made again: 1 folder added again (1 file indexed, 2 programs), the marks of 0 sounds and 1 set "
                     "saved, the marks of 0 sounds imported from " + copy + ".\n"
                     "Not saved:\n"
                     "  set 'gig' position 2, which held no sound's fingerprint\n");
    EXPECT_EQ(testing::readFile(db + ".damaged"), damaged);
    // The repair itself ended with 0 although a position was lost; the new library must pass the
    // check too.
    EXPECT_EQ(runCli({"library", "--library", db, "check"}).status, 0);
    EXPECT_EQ(runCli({"library", "--library", db, "find", "Lead"}).out.substr(0, 13), "  Cold Lead  ");

    // The page of sqlite_master is the first of the file, where SQLite's header is too, so nothing
    // can be read any more: "file is not a database".
    testing::overwritePageOf(db, "sqlite_master");
    // What the set's copy brings back, and no more: the set was made again.
    ASSERT_GT(std::filesystem::remove_all(library::marksCopiesFolder(db)), 0U);
    // The first file kept aside is not overwritten: this one gets ".damaged.2". With no list of
    // files, no sets and no copy to read, all counts are 0, yet the exit is 0 and the losses are
    // named.
    const auto json = runCli({"library", "--library", db, "check", "--repair", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"repaired\": true, \"kept_aside\": \"" + db + ".damaged.2\", \"folders\": [], "
                            "\"files_indexed\": 0, \"programs_indexed\": 0, \"marks_saved\": 0, \"sets_saved\": 0, "
                            "\"copy\": null, \"copied_marks\": 0, \"not_saved\": [\"the list of files, which SQLite "
                            "could not read to the end: file is not a database\", \"the marks and sets, which SQLite "
                            "could not read to the end: file is not a database\"]}\n"),
              std::string::npos) << json.out;
}

TEST_F(LibraryCheckCommand, RefusesALibraryThatIsNotThere) {
    const std::string none = (folder.path() / "none.sqlite3").string();
    const auto result = runCli({"library", "--library", none, "check", "--repair"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "orbelune-cli: " + none + ": there is no library here yet: add a folder to it first\n");
    // SQLite by default creates a file it is asked to open, so the refusal must come without
    // leaving an empty one.
    EXPECT_FALSE(std::filesystem::exists(none));
}

}  // namespace
}  // namespace orbelune::cli
