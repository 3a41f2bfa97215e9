// SPDX-License-Identifier: MIT
// After each change of what users make, a copy of every mark and set lies
// beside the library, the newest holding the change; the last ten are kept;
// a copy that cannot be written leaves the change made and is said.
#include "library/marks_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "library/library.h"
#include "library/marks_file.h"
#include "support/dumps.h"

namespace orbelune::library {
namespace {

using namespace std::chrono_literals;
using testing::ScratchFolder;

// 2027-01-04 03:25:12.345 UTC, worked out by hand: 20,822 days from
// 1970-01-01, then 12,312.345 seconds.
constexpr std::chrono::system_clock::time_point kMoment{std::chrono::milliseconds(1799033112345)};
std::chrono::system_clock::time_point testClock = kMoment;

class MarksCopies : public ::testing::Test {
protected:
    void SetUp() override {
        testClock = kMoment;
        setMarksCopyClock([] { return testClock; });
    }
    void TearDown() override { setMarksCopyClock(nullptr); }

    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(marksCopiesFolder(file), error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    MarksFile newest() const {
        const std::optional<std::filesystem::path> copy = newestMarksCopy(file);
        if (!copy) return {};
        const testing::Bytes bytes = testing::readFile(*copy);
        auto read = marksOfFileText(std::string(bytes.begin(), bytes.end()));
        EXPECT_TRUE(read) << read.failure();
        return read ? read.value() : MarksFile{};
    }

    ScratchFolder folder;
    std::filesystem::path file = folder.path() / "library.sqlite3";
    Library library{file};
};

MarksChange favourite(bool is) {
    MarksChange change;
    change.favourite = is;
    return change;
}

// Every change method of the library, and those that change nothing.
TEST_F(MarksCopies, HoldEveryChangeOfMarksAndSetsAndNoneForAChangeOfNothing) {
    const struct {
        const char* what;
        std::function<void(Library&)> change;
        bool writes;
    } cases[] = {
        {"a favourite", [](Library& l) { (void)l.changeMarks(1, favourite(true)); }, true},
        {"the same favourite again", [](Library& l) { (void)l.changeMarks(1, favourite(true)); }, false},
        {"marks put back", [](Library& l) { l.restoreMarks(2, {false, true, {"Dark"}, "a note"}); }, true},
        {"the same marks put back", [](Library& l) { l.restoreMarks(2, {false, true, {"Dark"}, "a note"}); }, false},
        {"marks merged", [](Library& l) { l.mergeMarks({{3, {false, false, {"Warm"}, ""}}}); }, true},
        {"the same marks merged", [](Library& l) { l.mergeMarks({{3, {false, false, {"Warm"}, ""}}}); }, false},
        {"a set made empty", [](Library& l) { ASSERT_TRUE(l.addToSet("Empty", {})); }, true},
        {"an empty set made again", [](Library& l) { ASSERT_TRUE(l.addToSet("Empty", {})); }, false},
        {"sounds put in a set", [](Library& l) { ASSERT_TRUE(l.addToSet("Gig", {{1, "One"}, {2, "Two"}, {3, "Three"}})); },
         true},
        {"a sound moved", [](Library& l) { ASSERT_TRUE(l.moveInSet("Gig", 0, 2)); }, true},
        {"a sound moved to where it is", [](Library& l) { ASSERT_TRUE(l.moveInSet("Gig", 1, 1)); }, false},
        {"a sound taken out", [](Library& l) { ASSERT_TRUE(l.removeFromSet("Gig", 0)); }, true},
        {"a set deleted", [](Library& l) { ASSERT_TRUE(l.deleteSet("Empty")); }, true},
        {"a file's set put in", [](Library& l) { (void)l.importMarksAndSets({{}, {{"Live", {{4, "Four"}}}}}); }, true},
        {"the same file's set", [](Library& l) { (void)l.importMarksAndSets({{}, {{"Live", {{4, "Four"}}}}}); }, false},
        {"a favourite taken off", [](Library& l) { (void)l.changeMarks(1, favourite(false)); }, true},
    };
    std::size_t written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = copies().size();
        c.change(library);
        EXPECT_EQ(library.takeMarksCopyFailure(), std::nullopt);
        EXPECT_EQ(copies().size(), before + (c.writes && before < kKeptMarksCopies ? 1 : 0));
        EXPECT_EQ(newest(), library.marksAndSets());
        written += c.writes ? 1 : 0;
    }
    EXPECT_EQ(written, 10U);
    // What the last holds, worked by hand from the changes above.
    EXPECT_EQ(newest(), (MarksFile{{{2, {false, true, {"Dark"}, "a note"}}, {3, {false, false, {"Warm"}, ""}}},
                                   {{"Gig", {{3, "Three"}, {1, "One"}}}, {"Live", {{4, "Four"}}}}}));
}

// Named after the clock, always later than the copy before, however the
// clock goes; the newest ten kept.
TEST_F(MarksCopies, AreNamedInOrderAndTheOldestDroppedBeyondTen) {
    (void)library.changeMarks(1, favourite(true));
    EXPECT_EQ(copies(), (std::vector<std::string>{"marks-2027-01-04T03-25-12.345Z.json"}));
    // The same moment, then one before it: each a millisecond later.
    (void)library.changeMarks(2, favourite(true));
    testClock = kMoment - 1h;
    (void)library.changeMarks(3, favourite(true));
    testClock = kMoment + 24h;
    (void)library.changeMarks(4, favourite(true));
    EXPECT_EQ(copies(), (std::vector<std::string>{
                            "marks-2027-01-04T03-25-12.345Z.json", "marks-2027-01-04T03-25-12.346Z.json",
                            "marks-2027-01-04T03-25-12.347Z.json", "marks-2027-01-05T03-25-12.345Z.json"}));

    // Neither a write's scratch file nor a file of the user's is a copy.
    folder.write("library.sqlite3.marks/.orbelune-marks-2099-01-01T00-00-00.000Z.json.1a2b3c4d.part", {});
    folder.write("library.sqlite3.marks/marks-2099-13-01T00-00-00.000Z.json", {});
    folder.write("library.sqlite3.marks/notes.txt", {});
    EXPECT_EQ(newestMarksCopy(file), marksCopiesFolder(file) / "marks-2027-01-05T03-25-12.345Z.json");

    for (std::uint64_t sound = 5; sound <= 11; ++sound) (void)library.changeMarks(sound, favourite(true));
    std::vector<std::string> kept = copies();
    for (const char* other : {".orbelune-marks-2099-01-01T00-00-00.000Z.json.1a2b3c4d.part",
                              "marks-2099-13-01T00-00-00.000Z.json", "notes.txt"}) {
        const auto found = std::find(kept.begin(), kept.end(), other);
        ASSERT_NE(found, kept.end()) << other;
        kept.erase(found);
    }
    ASSERT_EQ(kept.size(), kKeptMarksCopies);
    // Eleven written: the first is gone.
    EXPECT_EQ(kept.front(), "marks-2027-01-04T03-25-12.346Z.json");
    EXPECT_EQ(kept.back(), "marks-2027-01-05T03-25-12.352Z.json");
    EXPECT_EQ(newest().marks.size(), 11U);
}

// A folder of copies that cannot be made: the change is in the library, and
// why the copy is missing is kept until it is said, once.
TEST_F(MarksCopies, NotWrittenLeaveTheChangeMadeAndAreSaidOnce) {
    // A file where the folder would be stops even root.
    folder.write("library.sqlite3.marks", {});
    (void)library.changeMarks(1, favourite(true));
    EXPECT_TRUE(library.marksOf(1).favourite);
    const std::optional<MarksCopyFailure> failure = library.takeMarksCopyFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->copy, marksCopiesFolder(file));
    EXPECT_FALSE(failure->systemWords.empty());
    EXPECT_EQ(library.takeMarksCopyFailure(), std::nullopt);
    ASSERT_TRUE(library.addToSet("Gig", {{1, "One"}}));
    EXPECT_TRUE(library.takeMarksCopyFailure());
    EXPECT_EQ(library.setSounds("Gig")->size(), 1U);

    // Once the way is clear, the next copy holds both changes.
    std::filesystem::remove(marksCopiesFolder(file));
    (void)library.changeMarks(2, favourite(true));
    EXPECT_EQ(library.takeMarksCopyFailure(), std::nullopt);
    EXPECT_EQ(newest(), (MarksFile{{{1, {true, false, {}, ""}}, {2, {true, false, {}, ""}}}, {{"Gig", {{1, "One"}}}}}));
}

// Sounds starred together (a bank editor's selection) are one change, of one copy.
TEST_F(MarksCopies, OfSoundsChangedTogetherAreOne) {
    (void)library.changeMarks(2, favourite(true));
    library.changeMarks(std::vector<std::uint64_t>{1, 2, 3}, favourite(true));
    EXPECT_EQ(copies().size(), 2U);
    EXPECT_EQ(newest().marks, (MarksBySound{{1, {true, false, {}, ""}}, {2, {true, false, {}, ""}}, {3, {true, false, {}, ""}}}));
    library.changeMarks(std::vector<std::uint64_t>{1, 3}, favourite(true));
    EXPECT_EQ(copies().size(), 2U);
}

// Every mark read at once, for each copy: marks alone, tags alone, both,
// on either side of the fingerprints stored as negative numbers.
TEST_F(MarksCopies, ReadEveryMarkOfEverySound) {
    const std::uint64_t high = 0xF000000000000001;
    library.restoreMarks(high, {true, false, {"b", "A"}, ""});
    library.restoreMarks(7, {false, false, {"Solo"}, ""});
    library.restoreMarks(high + 1, {false, true, {}, "hidden"});
    library.restoreMarks(3, {true, false, {}, ""});
    EXPECT_EQ(library.everyMark(), (MarksBySound{{high, {true, false, {"A", "b"}, ""}},
                                                 {high + 1, {false, true, {}, "hidden"}},
                                                 {3, {true, false, {}, ""}},
                                                 {7, {false, false, {"Solo"}, ""}}}));
}

// A set of a file never replaces one the library has: the same set is found
// there, another one of its name is put in under a name apart, once.
TEST_F(MarksCopies, ImportedSetsNeverReplaceTheLibrarys) {
    ASSERT_TRUE(library.addToSet("Gig", {{1, "One"}}));
    ASSERT_TRUE(library.addToSet("Same", {{2, "Two"}}));
    const MarksFile file{{{5, {true, false, {}, ""}}},
                         {{"Gig", {{3, "Three"}}}, {"Same", {{2, "Two"}}}, {"New", {}}}};
    using How = ImportedSet::How;
    EXPECT_EQ(library.importMarksAndSets(file),
              (std::vector<ImportedSet>{{"Gig", "Gig (imported)", How::NamedApart},
                                        {"Same", "Same", How::AlreadyThere},
                                        {"New", "New", How::Added}}));
    EXPECT_EQ(*library.setSounds("Gig"), (std::vector<SetSound>{{1, "One"}}));
    EXPECT_EQ(*library.setSounds("Gig (imported)"), (std::vector<SetSound>{{3, "Three"}}));
    EXPECT_TRUE(library.marksOf(5).favourite);
    // Again: nothing new, and no copy.
    const std::size_t before = copies().size();
    EXPECT_EQ(library.importMarksAndSets(file),
              (std::vector<ImportedSet>{{"Gig", "Gig (imported)", How::AlreadyThere},
                                        {"Same", "Same", How::AlreadyThere},
                                        {"New", "New", How::AlreadyThere}}));
    EXPECT_EQ(copies().size(), before);
    // A third Gig goes after the second.
    EXPECT_EQ(library.importMarksAndSets({{}, {{"Gig", {{4, "Four"}}}}}),
              (std::vector<ImportedSet>{{"Gig", "Gig (imported 2)", How::NamedApart}}));
}

}  // namespace
}  // namespace orbelune::library
