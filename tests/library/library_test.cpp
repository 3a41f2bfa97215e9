// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "library/adding.h"
#include "library/library.h"
#include "library/search.h"
#include "library/sharing.h"
#include "library/stats.h"
#include "library/sqlite.h"
#include "model/program.h"
#include "support/dumps.h"
#include "support/library_search.h"

namespace orbelune::library {
namespace {

using testing::Bytes;
using testing::ScratchFolder;

// Runs Library on real dump files and a real SQLite database inside a scratch folder. The fixture
// lays out a small tree of sounds; a test opens a library, adds the tree and checks the report,
// the searches and the groupings. A program's sound and name are set separately here, so equal
// sounds and equal names can be tested apart. The later tests fork, to see what a killed add, two
// adds at once or a held write lock do to the index.
Bytes program(std::uint8_t sound, std::string_view name, std::uint8_t number = 0) {
    return testing::withSound(testing::programRecord(1, number, 0, name), sound);
}

Bytes bankOf(std::initializer_list<Bytes> records) { return testing::joined(records); }

// Keeps the order of the rows, so comparing the result also checks how the library sorts.
std::vector<std::string> namesOf(const std::vector<ProgramRow>& rows) {
    std::vector<std::string> names;
    for (const ProgramRow& row : rows) names.push_back(row.name);
    return names;
}

// Gives each test its own folder and tree. Sound 1 occurs under two names and the name "Brass"
// under two sounds, which is what the grouping tests rely on. Changing a file here changes the
// counts in several tests.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds" / "old");
        folder.write("sounds/bank.syx", bankOf({program(1, "Warm Pad"), program(2, "Brass"), program(3, "Bells")}));
        // The upper-case extension must be picked up like the lower-case one.
        folder.write("sounds/old/pad copy.SYX", program(1, "Pad Copy"));
        folder.write("sounds/old/other brass.syx", program(9, "Brass"));
        // Has the right extension but no dump inside, so it counts as seen and then as refused.
        folder.write("sounds/readme.syx", Bytes(100, 'x'));
        // A valid dump under another extension, which the scan must pass over without counting it.
        folder.write("sounds/notes.txt", program(1, "Not A Dump"));
    }
    std::filesystem::path sounds() const { return folder.path() / "sounds"; }
    // SetUp does not create the "db" folder, so opening the library has to.
    std::filesystem::path database() const { return folder.path() / "db" / "library.sqlite3"; }

    ScratchFolder folder;
};

TEST_F(LibraryTest, IndexesEveryAcceptedDumpAndListsTheRefused) {
    Library library(database());
    const AddReport report = add(library, {sounds()});
    EXPECT_EQ(report.filesSeen, 4u);
    EXPECT_EQ(report.filesIndexed, 3u);
    EXPECT_EQ(report.programsIndexed, 5u);
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0].first, sounds() / "readme.syx");
    EXPECT_EQ(report.refused[0].second, "Sorry, not a valid SysEx file");

    const LibraryStats stats = library::stats(library);
    EXPECT_EQ(stats.files, 3u);
    EXPECT_EQ(stats.programs, 5u);
    EXPECT_EQ(stats.sounds, 4u);
    EXPECT_GT(stats.bytes, 0u);

    const std::vector<ProgramRow> found = testing::programsNamed(library, "pAd");
    ASSERT_EQ(namesOf(found), (std::vector<std::string>{"Warm Pad        ", "Pad Copy        "}));
    EXPECT_EQ(found[0].file, sounds() / "bank.syx");
    EXPECT_EQ(found[0].position, 0u);
    EXPECT_EQ(found[0].bankLetter, 'B');
    EXPECT_EQ(found[0].number, 1);
    EXPECT_EQ(found[0].kind, "bank");
    // The user's text is text, never a pattern or SQL.
    EXPECT_TRUE(testing::programsNamed(library, "%").empty());
    EXPECT_TRUE(testing::programsNamed(library, "' OR 1=1 --").empty());
}

// A search through the index of names finds what reading every name finds:
// for texts of every length, with SQL's wildcards and quotes, in any case of
// ASCII (and only of ASCII, as SQLite compares), with the text's pieces
// apart in a name, and once so many names hold the text that the search
// walks the programs instead; and the index follows a file changed and one
// dropped.
TEST_F(LibraryTest, FindsThroughTheNamesIndexWhatReadingEveryNameFinds) {
    const std::vector<std::string> names = {
        "Warm Pad", "WARM pad 2", "50% Wet", "50 Wet", "Pad_1", "Pad 1", "Say \"Hi\"", "Elan", "elan",
        "P a d", "Padded", "dap", "x", "Arm Pa", "ARMPAD", "a d", "100%_"};
    const auto bankOfNames = [&](std::size_t shift) {
        Bytes bank;
        for (std::size_t k = 0; k < 128; ++k) {
            const Bytes record = program(static_cast<std::uint8_t>(k), names[(k + shift) % names.size()],
                                         static_cast<std::uint8_t>(k));
            bank.insert(bank.end(), record.begin(), record.end());
        }
        return bank;
    };
    // Enough copies that three spaces, which pad most names, are in more
    // names than the index narrows a search to.
    std::filesystem::create_directories(folder.path() / "many");
    for (int copy = 0; copy < 160; ++copy) {
        folder.write("many/bank " + std::to_string(1000 + copy) + ".syx", bankOfNames(copy % 3));
    }
    Library library(database());
    const AddReport added = add(library, {folder.path() / "many"});
    ASSERT_EQ(added.programsIndexed, 160u * 128u);

    const auto lowered = [](std::string text) {
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    };
    const auto placesOf = [](const std::vector<ProgramRow>& rows) {
        std::vector<std::pair<std::string, std::size_t>> places;
        for (const ProgramRow& row : rows) places.emplace_back(row.file.string(), row.position);
        return places;
    };
    // Every name read, without the index: what each search must find.
    const auto checkEveryText = [&] {
        const std::vector<ProgramRow> every = testing::programsNamed(library, "");
        for (const std::string text : {"pad", "PAD", "arm p", "armpad", "50%", "%", "_", "d_1", "%_", "\"Hi\"",
                                        "y \"", "\xC3\xA9lan", "\xC3\x89LAN", "LAN", "a d", "p a", "add", "zzz",
                                        "p", "1", "   ", "Pad 1", "dap "}) {
            SCOPED_TRACE(text);
            std::vector<ProgramRow> holding;
            for (const ProgramRow& row : every) {
                if (lowered(row.name).find(lowered(text)) != std::string::npos) holding.push_back(row);
            }
            ProgramQuery query;
            query.text = text;
            EXPECT_EQ(count(library, query), holding.size());
            EXPECT_EQ(placesOf(find(library, query)), placesOf(holding));
            query.order = ProgramQuery::Order::Name;
            std::stable_sort(holding.begin(), holding.end(),
                             [](const ProgramRow& a, const ProgramRow& b) { return a.name < b.name; });
            EXPECT_EQ(placesOf(page(library, query, 0, 40)),
                      placesOf({holding.begin(), holding.begin() + std::min<std::ptrdiff_t>(40, std::ssize(holding))}));
        }
    };
    checkEveryText();
    // A hidden sound is left out through the index too.
    const std::vector<ProgramRow> warm = testing::programsNamed(library, "warm pad");
    ASSERT_FALSE(warm.empty());
    MarksChange hide;
    hide.hidden = true;
    (void)library.changeMarks(warm[0].sound, hide);
    ProgramQuery warmPad;
    warmPad.text = "warm pad";
    warmPad.order = ProgramQuery::Order::Name;
    const auto notHidden = std::count_if(warm.begin(), warm.end(), [&](const ProgramRow& row) { return row.sound != warm[0].sound; });
    EXPECT_EQ(count(library, warmPad), static_cast<std::size_t>(notHidden));
    EXPECT_EQ(page(library, warmPad, 0, 5000).size(), static_cast<std::size_t>(notHidden));
    EXPECT_LT(notHidden, std::ssize(warm));
    library.restoreMarks(warm[0].sound, SoundMarks{});
    ProgramQuery threeSpaces;
    threeSpaces.text = "   ";
    EXPECT_GT(count(library, threeSpaces), 20000u);

    // Changed names and a file dropped: the old names are found no more in
    // it, the new ones are.
    folder.write("many/bank 1000.syx", bankOfNames(5));
    folder.write("many/bank 1001.syx", bankOf({program(1, "Only Here")}));
    std::filesystem::remove(folder.path() / "many" / "bank 1002.syx");
    const AddReport again = add(library, {folder.path() / "many"});
    EXPECT_EQ(again.filesIndexed, 2u);
    EXPECT_EQ(again.filesDropped, 1u);
    EXPECT_EQ(placesOf(testing::programsNamed(library, "only her")),
              (std::vector<std::pair<std::string, std::size_t>>{{(folder.path() / "many" / "bank 1001.syx").string(), 0}}));
    checkEveryText();
}

// A library an earlier Orbelune made has no index of names: it is made on
// first use, and finds what the programs' names hold.
TEST_F(LibraryTest, IndexesTheNamesOfALibraryOfTheFourthVersion) {
    {
        Library made(database());
        ASSERT_EQ(add(made, {sounds()}).programsIndexed, 5u);
    }
    {
        Connection db(database());
        db.execute("DROP TABLE program_names; DROP INDEX programs_by_name; PRAGMA user_version = 4;");
    }
    Library library(database(), Access::ReadOnly);
    EXPECT_EQ(namesOf(testing::programsNamed(library, "brAS")), (std::vector<std::string>{"Brass           ", "Brass           "}));
    EXPECT_EQ(namesOf(testing::programsNamed(library, "pad c")), (std::vector<std::string>{"Pad Copy        "}));
}

// An empty path names no file: as a range of paths it would meet them all.
TEST_F(LibraryTest, RemovingAnEmptyPathDropsNothing) {
    Library library(database());
    ASSERT_EQ(add(library, {sounds()}).filesIndexed, 3u);
    EXPECT_EQ(remove(library, {""}), 0u);
    EXPECT_EQ(stats(library).files, 3u);
    EXPECT_EQ(remove(library, {"", sounds() / "old"}), 2u);
    EXPECT_EQ(stats(library).files, 1u);
}

TEST_F(LibraryTest, GroupsBySoundAndBySharedName) {
    Library library(database());
    EXPECT_EQ(add(library, {sounds()}).refused.size(), 1u);
    std::vector<std::vector<ProgramRow>> groups;
    forEachDuplicateGroup(library, {}, [&groups](const std::vector<ProgramRow>& group) { groups.push_back(group); });
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(namesOf(groups[0]), (std::vector<std::string>{"Warm Pad        ", "Pad Copy        "}));
    EXPECT_EQ(namesOf(withSound(library, groups[0][0].sound, {})), namesOf(groups[0]));

    const auto names = sharedNames(library, {});
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].first, "Brass");
    EXPECT_EQ(names[0].second.size(), 2u);
}

// A page read from the end, given the count, is the page read from the start:
// in every order, either way, and among the duplicates alone.
TEST_F(LibraryTest, APageReadFromTheEndIsThePageFromTheStart) {
    Bytes records;
    for (std::uint8_t k = 0; k < 23; ++k) {
        const std::string name = "Sound " + std::to_string(k % 7);
        const auto sound = static_cast<std::uint8_t>(k % 9);
        const Bytes record = testing::withCategory(program(sound, name, k), sound % 4);
        records.insert(records.end(), record.begin(), record.end());
    }
    folder.write("sounds/big.syx", records);
    Library library(database());
    const AddReport added = add(library, {sounds()});
    ASSERT_EQ(added.refused.size(), 1u);  // the fixture's readme.syx

    using Order = ProgramQuery::Order;
    const auto placesOf = [](const std::vector<ProgramRow>& rows) {
        std::vector<std::pair<std::string, std::size_t>> places;
        for (const ProgramRow& row : rows) places.emplace_back(row.file.string(), row.position);
        return places;
    };
    std::size_t pagesCompared = 0;
    for (const Order order : {Order::Place, Order::Name, Order::Bank, Order::Number, Order::Position, Order::Category}) {
        for (const bool descending : {false, true}) {
            for (const bool duplicatesOnly : {false, true}) {
                ProgramQuery query;
                query.order = order;
                query.descending = descending;
                query.duplicatesOnly = duplicatesOnly;
                const std::size_t count = library::count(library, query);
                ASSERT_GT(count, 10u);
                for (std::size_t offset = 0; offset <= count + 1; ++offset) {
                    for (const std::size_t limit : {1u, 3u, 7u}) {
                        SCOPED_TRACE(::testing::Message() << static_cast<int>(order) << (descending ? " desc" : "")
                                                          << (duplicatesOnly ? " dupes" : "") << " offset " << offset
                                                          << " limit " << limit);
                        EXPECT_EQ(placesOf(page(library, query, offset, limit, count)),
                                  placesOf(page(library, query, offset, limit)));
                        ++pagesCompared;
                    }
                }
            }
        }
    }
    EXPECT_GT(pagesCompared, 500u);
}

// A listing is handed each row while the search still reads: what the
// caller does with the first happens before the next is read, so that
// nothing is held, and a search cut short there stops.
TEST_F(LibraryTest, HandsOverEachRowOfAListingAsItIsRead) {
    Library library(database());
    ASSERT_EQ(add(library, {sounds()}).programsIndexed, 5u);
    std::vector<std::string> names;
    forEachFound(library, ProgramQuery{}, [&](const ProgramRow& row) { names.push_back(row.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"Warm Pad        ", "Brass           ", "Bells           ",
                                               "Brass           ", "Pad Copy        "}));
    std::size_t handed = 0;
    try {
        forEachFound(library, ProgramQuery{}, [&](const ProgramRow&) {
            ++handed;
            library.interrupt();
        });
        ADD_FAILURE() << "the listing went on after it was cut short";
    } catch (const LibraryError& error) {
        EXPECT_TRUE(wasInterrupted(error.failure())) << error.what();
    }
    EXPECT_EQ(handed, 1u);
}

TEST_F(LibraryTest, ASecondAddTouchesOnlyWhatChanged) {
    Library library(database());
    EXPECT_EQ(add(library, {sounds()}).refused.size(), 1u);
    // One file changed, one gone, one now refused, one new; the bank untouched.
    folder.write("sounds/old/pad copy.SYX", bankOf({program(1, "Pad Copy"), program(4, "Strings")}));
    std::filesystem::remove(sounds() / "old" / "other brass.syx");
    folder.write("sounds/new.syx", program(5, "Choir"));
    const AddReport report = add(library, {sounds()});
    EXPECT_EQ(report.filesIndexed, 2u);
    EXPECT_EQ(report.filesUnchanged, 1u);
    EXPECT_EQ(report.filesDropped, 1u);
    EXPECT_EQ(namesOf(testing::programsNamed(library, "Strings")), std::vector<std::string>{"Strings         "});
    EXPECT_TRUE(testing::programsNamed(library, "Choir").size() == 1);
    EXPECT_TRUE(sharedNames(library, {}).empty());
    EXPECT_EQ(stats(library).programs, 6u);

    // A file that became refused leaves the index too.
    folder.write("sounds/new.syx", Bytes(50, 'y'));
    EXPECT_EQ(add(library, {sounds()}).filesDropped, 1u);
    EXPECT_TRUE(testing::programsNamed(library, "Choir").empty());
}

TEST_F(LibraryTest, ACancelledAddWritesNothing) {
    Library library(database());
    std::atomic<bool> cancel = false;
    const AddReport report = add(library, {sounds()}, [&](std::size_t done, std::size_t) { cancel = done >= 1; }, &cancel);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(stats(library).files, 0u);
}

TEST_F(LibraryTest, RefusesAFileThatIsNoLibrary) {
    folder.write("notes.sqlite3", Bytes(5000, 'z'));
    try {
        Library library(folder.path() / "notes.sqlite3");
        // Reached only if the constructor did not throw; without it the test would pass when the
        // file is accepted.
        ADD_FAILURE() << "a file of text opened as a library";
    } catch (const LibraryError& error) {
        // SQLite's own words are a field of the reason, not the whole text.
        const auto* refused = std::get_if<reason::SqliteFailed>(&error.failure());
        ASSERT_NE(refused, nullptr) << error.what();
        EXPECT_EQ(refused->sqliteWords, "file is not a database");
        EXPECT_TRUE(std::string(error.what()).ends_with("file is not a database")) << error.what();
    }
    // A refused file must be left byte for byte as it was, since it may be something else of the
    // user's.
    EXPECT_EQ(testing::readFile(folder.path() / "notes.sqlite3"), Bytes(5000, 'z'));
}

// A process killed while it adds leaves every file whole in the index: all of
// its programs, or none.
TEST_F(LibraryTest, AKilledAddLeavesTheOldIndexOrTheNew) {
    std::filesystem::create_directories(sounds() / "many");
    for (int i = 0; i < 40; ++i) {
        Bytes bank;
        for (int k = 0; k < 128; ++k) {
            const Bytes r = program(static_cast<std::uint8_t>(k), "Sound " + std::to_string(k), static_cast<std::uint8_t>(k));
            bank.insert(bank.end(), r.begin(), r.end());
        }
        folder.write("sounds/many/" + std::to_string(i) + ".syx", bank);
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        const pid_t child = fork();
        if (child == 0) {
            Library library(database());
            for (int round = 1;; ++round) {
                // Every file changed, so that each add rewrites all of them in one transaction.
                for (int i = 0; i < 40; ++i) {
                    std::filesystem::last_write_time(sounds() / "many" / (std::to_string(i) + ".syx"),
                                                     std::filesystem::file_time_type::clock::now() +
                                                         std::chrono::seconds(round));
                }
                EXPECT_EQ(add(library, {sounds()}).refused.size(), 1u);
            }
        }
        usleep(150000 + 100000 * attempt);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        Library library(database());
        Connection check(database());
        Statement integrity = check.prepare("PRAGMA integrity_check");
        ASSERT_TRUE(integrity.step());
        EXPECT_EQ(integrity.text(0), "ok");
        Statement counts = check.prepare(
            "SELECT f.kind, count(p.position) FROM files f LEFT JOIN programs p ON p.file_id = f.id GROUP BY f.id");
        while (counts.step()) {
            const auto programs = counts.integer(1);
            EXPECT_TRUE(programs == 1 || programs == 3 || programs == 128) << counts.text(0) << " " << programs;
        }
    }
}

// A crash in the middle of a change leaves its rollback journal beside the
// library: a search of a user who may write it plays the journal back, and
// finds what was there before the change.
TEST_F(LibraryTest, ASearchUndoesAChangeACrashCutShort) {
    {
        Library made(database());
        ASSERT_EQ(add(made, {sounds()}).filesIndexed, 3u);
    }
    const pid_t child = fork();
    if (child == 0) {
        Connection writer(database());
        // A cache of two pages spills in the middle of the change: the
        // journal is synced and pages of the change reach the library.
        writer.execute("PRAGMA cache_size=2; BEGIN IMMEDIATE; DELETE FROM programs; DELETE FROM files;");
        // Ended without a rollback, as a crash would.
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    // A journal SQLite takes for one to play back begins with its header.
    const std::filesystem::path journal = database().string() + "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal));
    ASSERT_NE(testing::readFile(journal).at(0), 0);
    Library reader(database(), Access::ReadOnly);
    EXPECT_EQ(namesOf(testing::programsNamed(reader, "Brass")).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(journal));
}

// Every commit is on the disk when it returns, in a library kept open as the
// window keeps it: SQLite syncs the WAL at each commit (FULL), never leaving
// the last changes to a checkpoint.
TEST_F(LibraryTest, EveryChangeIsSyncedAtItsCommit) {
    Library library(database());
    const auto synchronous = [&] {
        Statement mode = library.connection().prepare("PRAGMA synchronous");
        return mode.step() ? mode.integer(0) : -1;
    };
    ASSERT_EQ(add(library, {sounds()}).filesIndexed, 3u);
    EXPECT_EQ(synchronous(), 2);
    MarksChange favourite;
    favourite.favourite = true;
    library.changeMarks(0x1234, favourite);
    EXPECT_EQ(synchronous(), 2);
    Statement mode = library.connection().prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), "wal");
}

TEST_F(LibraryTest, TwoProcessesAddingAtOnceBothSucceed) {
    std::filesystem::create_directories(folder.path() / "second");
    for (int i = 0; i < 30; ++i) {
        folder.write("second/" + std::to_string(i) + ".syx", program(static_cast<std::uint8_t>(40 + i), "Second"));
    }
    Library created(database());
    std::vector<pid_t> children;
    for (const std::filesystem::path& root : {sounds(), folder.path() / "second"}) {
        const pid_t child = fork();
        if (child == 0) {
            try {
                Library library(database());
                _exit(add(library, {root}).filesIndexed > 0 ? 0 : 1);
            } catch (...) {
                _exit(2);
            }
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(stats(created).files, 33u);
}

// A search reads while another process writes: it never waits for an add.
TEST_F(LibraryTest, OpensAndSearchesWhileAnAddHoldsTheWriteLock) {
    {
        Library made(database());
        EXPECT_EQ(add(made, {sounds()}).refused.size(), 1u);
    }
    Connection writer(database());
    // As an add writes: in WAL mode.
    writer.execute("PRAGMA journal_mode=WAL");
    WriteTransaction held(writer);
    writer.execute("DELETE FROM programs");
    Library reader(database());
    EXPECT_EQ(namesOf(testing::programsNamed(reader, "Brass")).size(), 2u);
}

TEST(LibraryPlace, FollowsXdgDataHome) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copies the value, because the pointer from getenv may no longer be valid after setenv.
    const std::string kept = before ? before : "";
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(defaultLibraryPath(), "/somewhere/data/orbelune/library.sqlite3");
    // A relative path is ignored, and the place falls back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(defaultLibraryPath(), "/home/someone/.local/share/orbelune/library.sqlite3");
    if (before) setenv("XDG_DATA_HOME", kept.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace orbelune::library
