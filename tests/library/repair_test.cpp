// SPDX-License-Identifier: MIT
// A damaged library is made again from what can be read of it, the damaged
// file kept aside as it was; what could not be saved is said, and a repair
// that fails leaves the damaged library where it was.
#include <gtest/gtest.h>

#include <fstream>

#include "library/adding.h"
#include "library/library.h"
#include "library/marks_file.h"
#include "library/messages.h"
#include "library/repair.h"
#include "support/damaged_library.h"
#include "support/dumps.h"
#include "support/library_search.h"

namespace orbelune::library {
namespace {

using testing::Bytes;
using testing::ScratchFolder;

// Damages a small library in chosen places and checks what repairLibrary brings back, reports and
// leaves on disk. SetUp makes the library from two sound files, marks one sound, puts two in a set
// and closes it, so that a test can overwrite the file's pages. A repair takes programs from the
// sound files again and marks and sets from what is still readable. The tests compare the report
// first, then open the mended file ReadOnly to see what it holds.
class Repair : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds" / "deeper");
        folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                         testing::programOfSettings(1, "Cold Lead", {{39, 200}})}));
        folder.write("sounds/deeper/bass.syx", testing::programOfSettings(2, "Deep Bass", {{39, 90}}));
        Library library(file);
        (void)add(library, {folder.path() / "sounds"});
        // The fingerprint follows from the sound itself, so it still names the same sound in the
        // library made again.
        warm = testing::programsNamed(library, "Warm").at(0).sound;
        cold = testing::programsNamed(library, "Cold").at(0).sound;
        MarksChange change;
        change.favourite = true;
        change.tagged = {"Evening"};
        (void)library.changeMarks(warm, change);
        ASSERT_TRUE(library.addToSet("gig", {{warm, "Warm Pad"}, {cold, "Cold Lead"}}));
    }

    // For repairs expected to succeed. A failure is recorded with its message and an empty report
    // returned, so the test goes on to its own checks.
    RepairReport repaired(const std::optional<std::filesystem::path>& copy = std::nullopt) {
        auto report = repairLibrary(file, CheckDepth::Quick, copy);
        EXPECT_TRUE(report) << (report ? "" : messageFor(report.failure()).text);
        return report ? std::move(report.value()) : RepairReport{};
    }

    ScratchFolder folder;
    std::filesystem::path file = folder.path() / "library.sqlite3";
    // The first name tried for the damaged file; when it is taken, the next ends in .2.
    std::filesystem::path aside = folder.path() / "library.sqlite3.damaged";
    std::uint64_t warm = 0;
    std::uint64_t cold = 0;
};

TEST_F(Repair, OfAWholeLibraryDoesNothing) {
    const Bytes before = testing::readFile(file);
    const RepairReport report = repaired();
    EXPECT_TRUE(report.found.whole());
    EXPECT_TRUE(report.keptAside.empty());
    // Compared byte by byte: a library found whole must not be written to at all.
    EXPECT_EQ(testing::readFile(file), before);
    EXPECT_FALSE(std::filesystem::exists(aside));
}

TEST_F(Repair, KeepsTheDamagedFileAsideAndBringsBackWhatCanBeRead) {
    testing::overwritePageOf(file, "programs");
    // Narrowed to the owner, so a new file made with wider default permissions would fail the
    // check below.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const Bytes damaged = testing::readFile(file);
    const RepairReport report = repaired();
    EXPECT_FALSE(report.found.whole());
    // The new library is the user's file as the damaged one was.
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(report.keptAside, aside);
    EXPECT_EQ(testing::readFile(aside), damaged);
    // The folder within the other is read with it.
    EXPECT_EQ(report.folders, (std::vector<std::filesystem::path>{folder.path() / "sounds"}));
    // Two programs from the bank and one from the deeper folder.
    EXPECT_EQ(report.added.programsIndexed, 3U);
    EXPECT_EQ(report.marksSaved, 1U);
    EXPECT_EQ(report.setsSaved, 1U);
    EXPECT_TRUE(report.unsaved.empty());

    // The repair looked with Quick; its result is held to the Full check.
    ASSERT_TRUE(checkLibraryFile(file, CheckDepth::Full).value().whole());
    Library mended(file, Access::ReadOnly);
    // All three names contain the letter a.
    EXPECT_EQ(testing::programsNamed(mended, "a").size(), 3U);
    EXPECT_EQ(mended.marksOf(warm), (SoundMarks{true, false, {"Evening"}, ""}));
    EXPECT_EQ(mended.setSounds("gig"), (std::vector<SetSound>{{warm, "Warm Pad"}, {cold, "Cold Lead"}}));
    // The new library is made under this name, which must be gone once it has taken the damaged
    // one's place.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "library.sqlite3.repairing"));
}

TEST_F(Repair, SaysWhatItCouldNotSaveAndImportsTheCopyOfTheMarks) {
    // Puts text where a fingerprint belongs, in the second sound of the set, since positions are
    // stored from 0.
    testing::changeBehindItsBack(file, "UPDATE set_sounds SET sound = 'Cold Lead' WHERE position = 1");
    testing::overwritePageOf(file, "marks");
    // A damaged file kept by an earlier repair is never written over.
    testing::writeFile(aside, Bytes{'o', 'l', 'd'});
    const std::filesystem::path copy = folder.path() / "marks.json";
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the repair reads it.
    std::ofstream(copy) << marksFileText(MarksFile{{{cold, SoundMarks{false, true, {}, "too bright"}}}, {}});

    const RepairReport report = repaired(copy);
    EXPECT_EQ(report.keptAside, folder.path() / "library.sqlite3.damaged.2");
    EXPECT_EQ(testing::readFile(aside), (Bytes{'o', 'l', 'd'}));
    // The unreadable marks come first, then the one place in the set.
    ASSERT_EQ(report.unsaved.size(), 2U);
    const auto* marks = std::get_if<unsaved::Unreadable>(&report.unsaved[0]);
    ASSERT_NE(marks, nullptr) << wordsOf(report.unsaved[0]);
    EXPECT_EQ(marks->what, "the marks");
    EXPECT_EQ(report.unsaved[1], Unsaved(unsaved::SetSound{"gig", 1}));
    // The stored position 1 is told to the user as 2.
    EXPECT_EQ(wordsOf(report.unsaved[1]), "set 'gig' position 2, which held no sound's fingerprint");
    EXPECT_EQ(report.copy, copy);
    EXPECT_EQ(report.copiedMarks, 1U);

    Library mended(file, Access::ReadOnly);
    // Warm's marks were only on the overwritten page and the copy does not mention them; cold's
    // come from the copy.
    EXPECT_EQ(mended.marksOf(warm), SoundMarks{});
    EXPECT_EQ(mended.marksOf(cold), (SoundMarks{false, true, {}, "too bright"}));
    // One bad entry costs the set that sound alone, not the rest.
    EXPECT_EQ(mended.setSounds("gig"), (std::vector<SetSound>{{warm, "Warm Pad"}}));
}

TEST_F(Repair, OfAFileSqliteCannotReadSavesTheCopyAlone) {
    // This table describes all the others, so without it neither the files nor the marks and sets
    // can be read.
    testing::overwritePageOf(file, "sqlite_master");
    const std::filesystem::path copy = folder.path() / "not-marks.json";
    // An opening brace alone is not a complete marks file, so the copy fails as well and becomes
    // the third thing unsaved.
    testing::writeFile(copy, Bytes{'{'});
    const RepairReport report = repaired(copy);
    EXPECT_TRUE(report.folders.empty());
    ASSERT_EQ(report.unsaved.size(), 3U);
    EXPECT_EQ(std::get<unsaved::Unreadable>(report.unsaved[0]).what, "the list of files");
    EXPECT_EQ(std::get<unsaved::Unreadable>(report.unsaved[1]).what, "the marks and sets");
    EXPECT_EQ(std::get<unsaved::Copy>(report.unsaved[2]).file, copy);
    EXPECT_FALSE(report.copy);
    // Nothing could be brought back, yet the file left in place is a whole library.
    EXPECT_TRUE(checkLibraryFile(file, CheckDepth::Quick).value().whole());
}

// A file it held that cannot be read now would leave the new library
// without its programs: as a file that could not be opened a moment.
TEST_F(Repair, ThatCannotReadAFileItHeldLeavesTheDamagedLibraryWhereItWas) {
    testing::overwritePageOf(file, "programs");
    const Bytes damaged = testing::readFile(file);
    // Thirty equal bytes in place of the program: the file is there but no longer readable as the
    // sound the library held.
    folder.write("sounds/deeper/bass.syx", Bytes(30, 'x'));
    // A file in its folders it never held is refused by the add as before.
    folder.write("sounds/notes.syx", Bytes(30, 'n'));
    // Called directly, because repaired() would record the expected failure as an error.
    const auto report = repairLibrary(file, CheckDepth::Quick, std::nullopt);
    ASSERT_FALSE(report);
    const auto* refused = std::get_if<reason::FileNotReadAgain>(&report.failure());
    ASSERT_NE(refused, nullptr) << messageFor(report.failure()).text;
    EXPECT_EQ(refused->file, folder.path() / "sounds" / "deeper" / "bass.syx");
    EXPECT_EQ(testing::readFile(file), damaged);
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "library.sqlite3.repairing"));

    // A file that is gone does not stop the repair, while one that is there and unreadable does.
    // The one refusal left is notes.syx.
    std::filesystem::remove(folder.path() / "sounds" / "deeper" / "bass.syx");
    EXPECT_EQ(repaired().added.refused.size(), 1U);
}

TEST_F(Repair, ThatFailsLeavesTheDamagedLibraryWhereItWas) {
    testing::overwritePageOf(file, "programs");
    const Bytes damaged = testing::readFile(file);
    // The name the new library is made under, taken by a folder that holds something.
    std::filesystem::create_directories(folder.path() / "library.sqlite3.repairing" / "kept");
    const auto report = repairLibrary(file, CheckDepth::Quick, std::nullopt);
    ASSERT_FALSE(report);
    const std::filesystem::path scratch = folder.path() / "library.sqlite3.repairing";
    // The failure names the path it could not use and holds the reason within it.
    EXPECT_EQ(report.failure(), RepairFailure(reason::NotMadeAgain{scratch, reason::NotAFile{}}));
    EXPECT_EQ(messageFor(report.failure()).text,
              "the library could not be made again in " + scratch.string() + " (the library must be a file, and this is a device, a pipe or a "
              "folder); the damaged one is as it was");
    EXPECT_EQ(testing::readFile(file), damaged);
    EXPECT_FALSE(std::filesystem::exists(aside));
}

}  // namespace
}  // namespace orbelune::library
