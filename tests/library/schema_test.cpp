// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "library/adding.h"
#include "library/library.h"
#include "library/messages.h"
#include "library/nearest_programs.h"
#include "library/schema.h"
#include "library/stats.h"
#include "library/upgrade_backup.h"
#include "support/dumps.h"
#include "support/library_search.h"

namespace orbelune::library {
namespace {

using testing::Bytes;

// What each version added, taken away again, from the newest down: a
// library as the Orbelune of that version left it.
constexpr const char* kUndone[] = {
    "",
    "DROP INDEX programs_by_category; ALTER TABLE programs DROP COLUMN category; ALTER TABLE programs DROP COLUMN data;",
    "DROP TABLE packed_sounds;",
    "DROP TABLE marks; DROP TABLE tag_names; DROP TABLE tags; DROP TABLE sets; DROP TABLE set_sounds;",
    "DROP TABLE program_names; DROP INDEX programs_by_name;",
};

void makeOfVersion(const std::filesystem::path& file, int version) {
    Connection db(file);
    for (int undone = kSchemaVersion - 1; undone >= version; --undone) db.execute(kUndone[undone]);
    db.execute(("PRAGMA user_version = " + std::to_string(version)).c_str());
}

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        folder.write("sounds/bank.syx", testing::joined({testing::withSound(testing::programRecord(1, 0, 0, "Warm Pad"), 1),
                                                         testing::withSound(testing::programRecord(1, 1, 0, "Brass"), 2)}));
    }
    std::filesystem::path database() const { return folder.path() / "library.sqlite3"; }
    // A library of the version, its two programs added, and a favourite and
    // a set where the version keeps them.
    void makeLibrary(int version) {
        {
            Library made(database());
            ASSERT_EQ(add(made, {folder.path() / "sounds"}).programsIndexed, 2u);
            MarksChange favourite;
            favourite.favourite = true;
            (void)made.changeMarks(1, favourite);
            ASSERT_TRUE(made.addToSet("gig", {SetSound{.sound = 2, .name = "Brass"}}));
        }
        makeOfVersion(database(), version);
    }
    std::vector<std::string> backups() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".backup") != std::string::npos) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::ScratchFolder folder;
};

// Before every upgrade a copy of the library as it was is kept beside it,
// named with its version: a library of that version, holding what it held;
// the upgraded library finds its names and keeps its marks. The next upgrade
// that succeeds drops it for its own.
TEST_F(UpgradeTest, KeepsACopyOfEveryOlderVersionUntilTheNextUpgrade) {
    for (int version = 1; version < kSchemaVersion; ++version) {
        SCOPED_TRACE(version);
        std::filesystem::remove(database());
        for (const std::string& name : backups()) std::filesystem::remove(folder.path() / name);
        makeLibrary(version);
        {
            Library upgraded(database());
            EXPECT_EQ(schemaVersion(upgraded.connection()), kSchemaVersion);
            EXPECT_EQ(testing::programsNamed(upgraded, "bras").size(), 1u);
            EXPECT_EQ(upgraded.marksOf(1).favourite, version >= kVersionOfMarks);
        }
        const std::filesystem::path backup = backupPath(database(), version);
        EXPECT_EQ(backup.filename(), "library.sqlite3.v" + std::to_string(version) + ".backup");
        ASSERT_EQ(backups(), std::vector<std::string>{backup.filename().string()});
        {
            Connection copy(backup, Access::ReadOnly);
            EXPECT_EQ(schemaVersion(copy), version);
            Statement programs = copy.prepare("SELECT count(*) FROM programs");
            ASSERT_TRUE(programs.step());
            EXPECT_EQ(programs.integer(0), 2);
        }
        // Opened again, up to date: nothing more is copied.
        { Library again(database()); }
        EXPECT_EQ(backups(), std::vector<std::string>{backup.filename().string()});
        // The next upgrade keeps its own copy alone.
        if (version == kSchemaVersion - 1) continue;
        makeOfVersion(database(), kSchemaVersion - 1);
        { Library next(database()); }
        EXPECT_EQ(backups(), std::vector<std::string>{"library.sqlite3.v4.backup"});
    }
}

// A new library has nothing to keep a copy of.
TEST_F(UpgradeTest, MakesNoCopyOfANewLibrary) {
    { Library made(database()); }
    EXPECT_TRUE(backups().empty());
}

// An upgrade that fails (here a table of the name the upgrade makes, which
// no Orbelune made) leaves the library as it was, of its version, and says
// where its copy is; the copy of an earlier upgrade is kept too, since this
// one did not succeed.
TEST_F(UpgradeTest, AFailedUpgradeLeavesTheLibraryAsItWasAndSaysWhereItsCopyIs) {
    makeLibrary(kSchemaVersion - 1);
    { Connection db(database()); db.execute("CREATE TABLE program_names(name TEXT)"); }
    folder.write("library.sqlite3.v3.backup", Bytes{1, 2, 3});
    const std::filesystem::path backup = backupPath(database(), kSchemaVersion - 1);
    try {
        Library upgraded(database());
        FAIL() << "the upgrade succeeded";
    } catch (const LibraryError& error) {
        EXPECT_EQ(messageFor(error.failure()).text,
                  "the library could not be brought up to date (table program_names already exists): it was left as it "
                  "was, and a copy of it is kept in " + backup.string());
    }
    Connection db(database(), Access::ReadOnly);
    EXPECT_EQ(schemaVersion(db), kSchemaVersion - 1);
    Statement programs = db.prepare("SELECT count(*) FROM programs");
    ASSERT_TRUE(programs.step());
    EXPECT_EQ(programs.integer(0), 2);
    EXPECT_EQ(backups(), (std::vector<std::string>{"library.sqlite3.v3.backup", "library.sqlite3.v4.backup"}));
}

// Only the library's own copies are dropped: not another library's of the
// same folder, nor a file that merely looks like one.
TEST_F(UpgradeTest, DropsOnlyTheLibrarysOwnEarlierCopies) {
    for (const char* name : {"library.sqlite3.v2.backup", "library.sqlite3.v4.backup", "other.sqlite3.v2.backup",
                             "library.sqlite3.vx.backup", "library.sqlite3.v2.backup.partial"}) {
        folder.write(name, Bytes{1});
    }
    dropEarlierBackups(database(), backupPath(database(), 4));
    EXPECT_EQ(backups(), (std::vector<std::string>{"library.sqlite3.v2.backup.partial", "library.sqlite3.v4.backup",
                                                   "library.sqlite3.vx.backup", "other.sqlite3.v2.backup"}));
}

// A library whose upgrade fails (each here holds an object of a name its
// next version makes) is searched as it is, of every older version: names
// found by reading them, stats, and the marks and sets where the version
// keeps them, none before; a search its tables cannot answer says what to
// do; nothing of it is changed.
TEST_F(UpgradeTest, ALibraryThatCannotBeBroughtUpToDateIsSearchedAsItIs) {
    constexpr const char* kInTheWay[] = {
        "",
        "CREATE TABLE other(category INTEGER); CREATE INDEX programs_by_category ON other(category);",
        "CREATE TABLE packed_sounds(file_id INTEGER);",
        "CREATE TABLE marks(sound INTEGER);",
        "CREATE TABLE program_names(name TEXT);",
    };
    const model::SoundBytes sound{};
    for (int version = 1; version < kSchemaVersion; ++version) {
        SCOPED_TRACE(version);
        std::filesystem::remove(database());
        makeLibrary(version);
        { Connection db(database()); db.execute(kInTheWay[version]); }
        Library library(database(), Access::ReadOnly);
        EXPECT_EQ(schemaVersion(library.connection()), version);
        const std::vector<ProgramRow> brass = testing::programsNamed(library, "bras");
        ASSERT_EQ(brass.size(), 1u);
        EXPECT_EQ(brass[0].name, "Brass           ");
        const LibraryStats held = stats(library);
        EXPECT_EQ(held.programs, 2u);
        EXPECT_EQ(held.categories.empty(), version < kVersionOfSoundColumns);
        EXPECT_EQ(library.everyMark().size(), version >= kVersionOfMarks ? 1u : 0u);
        EXPECT_EQ(library.sets().size(), version >= kVersionOfMarks ? 1u : 0u);

        ProgramQuery pads;
        pads.category = 1;
        if (version < kVersionOfSoundColumns) {
            try {
                (void)count(library, pads);
                ADD_FAILURE() << "a search by category of a library without categories succeeded";
            } catch (const LibraryError& error) {
                EXPECT_EQ(messageFor(error.failure()).text,
                          "the library is of version 1, which cannot be brought up to date here, and a search by category "
                          "or by parameters needs it brought up to date: copy it where you may write, or free 2 MB beside it");
            }
        } else {
            EXPECT_NO_THROW((void)count(library, pads));
        }
        if (version < kVersionOfPackedSounds) {
            EXPECT_THROW((void)nearest(library, sound, {}, 5), LibraryError);
        } else {
            EXPECT_EQ(nearest(library, sound, {}, 5).size(), 2u);
        }
    }
}

TEST(UpgradeRoomTest, IsTheCopyAndTheUpgradeBesideTheLibrary) {
    EXPECT_EQ(upgradeMegabytes(0), 1u);
    EXPECT_EQ(upgradeMegabytes(1), 2u);
    EXPECT_EQ(upgradeMegabytes(512 * 1024), 2u);
    EXPECT_EQ(upgradeMegabytes(100 * 1024 * 1024), 201u);
}

}  // namespace
}  // namespace orbelune::library
