// SPDX-License-Identifier: MIT
// A library's check finds what a disk, a crash or another program damaged,
// each in its own finding, and nothing in a library that is whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/adding.h"
#include "library/check.h"
#include "library/library.h"
#include "library/messages.h"
#include "support/damaged_library.h"
#include "support/dumps.h"
#include "support/library_search.h"

namespace orbelune::library {
namespace {

using testing::ScratchFolder;

// Builds a small library in a scratch folder and holds the check of its SQLite file to exact
// results. SetUp runs anew before each test, so damage done in one never reaches another. Tests
// that damage the file do it by SQL or by overwriting a page, then read the report through
// checked(). Damage, even a file SQLite cannot open, comes back as findings in a successful
// report; a path with no library is a failure, so that test calls checkLibraryFile itself.
class Check : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds" / "deeper");
        folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                         testing::programOfSettings(1, "Cold Lead", {{39, 200}})}));
        folder.write("sounds/deeper/bass.syx", testing::programOfSettings(2, "Deep Bass", {{39, 90}}));
        // Local to SetUp, so its connection is closed before a test reads or replaces the file's
        // bytes.
        Library library(file);
        (void)add(library, {folder.path() / "sounds"});
        MarksChange change;
        change.favourite = true;
        (void)library.changeMarks(testing::programsNamed(library, "Warm").at(0).sound, change);
        // The order matters: Warm Pad takes position 0 and Cold Lead position 1, the row that
        // later tests damage.
        ASSERT_TRUE(library.addToSet("gig", {{testing::programsNamed(library, "Warm").at(0).sound, "Warm Pad"},
                                            {testing::programsNamed(library, "Cold").at(0).sound, "Cold Lead"}}));
    }

    // The slash before the name makes it match a whole last path component, so "bass.syx" is found
    // in sounds/deeper without naming that folder. pathOf differs: it needs the path below sounds.
    std::int64_t idOf(const std::string& name) {
        return testing::numberOf(file, "SELECT id FROM files WHERE path LIKE '%/" + name + "'");
    }
    std::string pathOf(const std::string& name) { return (folder.path() / "sounds" / name).string(); }

    // A check that fails marks the test failed with its message but does not stop it: the caller
    // goes on with a default report.
    CheckReport checked(CheckDepth depth = CheckDepth::Quick) {
        auto report = checkLibraryFile(file, depth);
        EXPECT_TRUE(report) << (report ? "" : messageFor(report.failure()).text);
        return report ? report.value() : CheckReport{};
    }

    // Must stay declared before the path below, whose initialiser calls folder.path(): members are
    // initialised in the order they are declared.
    ScratchFolder folder;
    std::filesystem::path file = folder.path() / "library.sqlite3";
};

TEST_F(Check, FindsNothingWrongInAWholeLibraryAndWritesNothing) {
    const testing::Bytes before = testing::readFile(file);
    for (const CheckDepth depth : {CheckDepth::Quick, CheckDepth::Full}) {
        const CheckReport report = checked(depth);
        EXPECT_TRUE(report.whole());
        EXPECT_EQ(report.depth, depth);
    }
    // Compared once both depths have run, so a write by either would show.
    EXPECT_EQ(testing::readFile(file), before);
}

TEST_F(Check, FindsRowsChangedBehindTheLibrarysBack) {
    // Read while the library is whole, as the cases build their SQL and expected findings from
    // these ids. Restoring the same bytes before each case keeps them valid.
    const std::int64_t bank = idOf("bank.syx");
    const std::int64_t bass = idOf("bass.syx");
    // A name's rowid in the index is the file's id shifted left by 32 bits, with the program's
    // position in the low bits: file 1, position 1 gives 4294967297. In NamesOutOfStep the first
    // number counts programs whose name is absent or different in the index, the second counts
    // entries that belong to no program.
    const struct {
        const char* what;
        std::string sql;
        std::vector<CheckFinding> found;
    } cases[] = {
        // Without foreign keys turned on, SQLite drops the file alone.
        {"a file row gone from under its programs",
         "DELETE FROM files WHERE id = " + std::to_string(bass),
         {finding::ProgramsWithoutFile{bass, 1}, finding::PackedSoundsOutOfStep{bass, ""}}},
        {"a packed sound that is not the program's",
         "UPDATE packed_sounds SET sounds = zeroblob(length(sounds)) WHERE file_id = " + std::to_string(bank),
         {finding::PackedSoundsOutOfStep{bank, pathOf("bank.syx")}}},
        {"a file's packed sounds gone",
         "DELETE FROM packed_sounds WHERE file_id = " + std::to_string(bass),
         {finding::PackedSoundsOutOfStep{bass, pathOf("deeper/bass.syx")}}},
        {"a name the index holds otherwise",
         "UPDATE program_names SET name = 'Hot Lead' WHERE rowid = " + std::to_string(bank << 32 | 1),
         {finding::NamesOutOfStep{1, 0}}},
        {"a name the index lacks and one of no program",
         "DELETE FROM program_names WHERE rowid = " + std::to_string(bank << 32) +
             "; INSERT INTO program_names(rowid, name) VALUES(" + std::to_string(std::int64_t{99} << 32) + ", 'Ghost')",
         {finding::NamesOutOfStep{1, 1}}},
        {"a set's sound that is no fingerprint",
         "UPDATE set_sounds SET sound = 'Cold Lead' WHERE position = 1",
         {finding::SetSoundNotAFingerprint{"gig", 1}}},
    };
    const testing::Bytes whole = testing::readFile(file);
    for (const auto& c : cases) {
        // Each case starts from the whole file, or the findings of earlier cases would add up.
        testing::writeFile(file, whole);
        testing::changeBehindItsBack(file, c.sql);
        const CheckReport report = checked();
        // Compares whole vectors, so an extra finding or another order fails too.
        EXPECT_EQ(report.findings, c.found) << c.what;
        // Each has its words, which name what is wrong.
        for (const CheckFinding& found : report.findings) EXPECT_FALSE(wordsOf(found).empty()) << c.what;
    }
    testing::writeFile(file, whole);
    testing::changeBehindItsBack(file, "UPDATE set_sounds SET sound = 'Cold Lead' WHERE position = 1");
    // The stored position counts from 0 and the words count from 1, so row 1 is told as position
    // 2.
    EXPECT_EQ(wordsOf(checked().findings.at(0)), "set 'gig' position 2 holds no sound's fingerprint");
}

TEST_F(Check, FindsAPageOverwritten) {
    testing::overwritePageOf(file, "programs");
    const CheckReport report = checked();
    ASSERT_FALSE(report.whole());
    // SQLite says of the page itself, and what cannot be read of it is said
    // as not checked whole, rather than found right.
    ASSERT_TRUE(std::holds_alternative<finding::DamagedPages>(report.findings.front()))
        << wordsOf(report.findings.front());
    // A line each, as SQLite says it, without the name of the one database.
    const std::string& first = std::get<finding::DamagedPages>(report.findings.front()).sqliteWords;
    EXPECT_TRUE(first.starts_with("Page ")) << first;
    EXPECT_EQ(first.find('\n'), std::string::npos) << first;
    // Searched for rather than taken at a fixed place, since the number of findings before it is
    // not pinned here.
    EXPECT_TRUE(std::ranges::any_of(report.findings, [](const CheckFinding& f) {
        const auto* cut = std::get_if<finding::CutShort>(&f);
        return cut && cut->what == "the names' index";
    }));
}

TEST_F(Check, FindsAFileWhoseFirstPageIsOverwrittenUnreadable) {
    // The table sqlite_master starts on page 1, which also holds the database header; without that
    // header SQLite refuses the file as a whole, so one finding is all there can be.
    testing::overwritePageOf(file, "sqlite_master");
    const CheckReport report = checked();
    ASSERT_EQ(report.findings.size(), 1U);
    ASSERT_TRUE(std::holds_alternative<finding::Unreadable>(report.findings[0]));
    EXPECT_EQ(wordsOf(report.findings[0]), "SQLite cannot read it as a database: file is not a database");
}

// Opened as a library, it would be brought up to date: it is checked as it
// is, by what its version holds.
TEST_F(Check, ChecksALibraryOfAnOlderVersionAsItIsWithoutWritingIt) {
    // Takes away the names' index and sets the version back to 4. The damaged set sound shows that
    // the check still looks at what that version holds, while the absent index must not be
    // reported.
    testing::changeBehindItsBack(file, "DROP TABLE program_names; DROP INDEX programs_by_name; PRAGMA user_version = 4; "
                                       "UPDATE set_sounds SET sound = 'Cold Lead' WHERE position = 1");
    // Read after the change above, so that only a write by the check itself could make a
    // difference.
    const testing::Bytes before = testing::readFile(file);
    EXPECT_EQ(checked().findings, (std::vector<CheckFinding>{finding::SetSoundNotAFingerprint{"gig", 1}}));
    EXPECT_EQ(testing::readFile(file), before);
}

TEST_F(Check, RefusesWhatIsNoLibraryRatherThanCallItDamaged) {
    const auto none = checkLibraryFile(folder.path() / "none.sqlite3", CheckDepth::Quick);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.failure(), LibraryFailure(reason::NoLibraryYet{}));
    // SQLite by default creates a missing file when it opens one; the check must not leave an
    // empty library behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.sqlite3"));
}

}  // namespace
}  // namespace orbelune::library
