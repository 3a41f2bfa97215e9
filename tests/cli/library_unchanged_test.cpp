// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "cli_runner.h"
#include "library/sqlite.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// The library's bytes, its time and whatever lies beside it: a command that
// changes nothing leaves all of them as they were.
struct LibraryState {
    Bytes bytes;
    std::int64_t mtime = 0;
    std::set<std::string> beside;
    bool operator==(const LibraryState&) const = default;
};

LibraryState stateOf(const std::filesystem::path& library) {
    struct stat info {};
    EXPECT_EQ(stat(library.c_str(), &info), 0);
    return {testing::readFile(library), info.st_mtim.tv_sec, testing::namesIn(library.parent_path())};
}

// A time long past, so that any write since shows in the file's time.
void makeOld(const std::filesystem::path& file) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type(std::chrono::hours(24 * 365 * 30)));
}

// A library of one bank, Warm Pad and Cold Lead, and a set of both, in a
// folder of its own.
struct LibraryAtRest : ::testing::Test {
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        std::filesystem::create_directories(folder.path() / "library");
        bank = folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                                testing::programOfSettings(1, "Cold Lead", {{39, 200}})}))
                   .string();
        marksFile = folder.write("marks.json", Bytes{'{', '}'}).string();
        db = folder.path() / "library" / "library.sqlite3";
        ASSERT_EQ(runCli({"library", "--library", db.string(), "add", (folder.path() / "sounds").string()}).status, 0);
        ASSERT_EQ(runCli({"library", "--library", db.string(), "set", "gig", "--add", bank + ":1", bank + ":2"}).status, 0);
        makeOld(db);
    }
    std::vector<std::string> library(std::vector<std::string> words) const {
        words.insert(words.begin(), {"library", "--library", db.string()});
        return words;
    }
    ScratchFolder folder;
    std::string bank;
    std::string marksFile;
    std::filesystem::path db;
};

// A mistake in the command, a refusal of what it names, or a change that
// changes nothing: the library is not written, not even its header.
TEST_F(LibraryAtRest, IsNotWrittenByACommandThatChangesNothing) {
    const std::string missing = (folder.path() / "missing.syx").string();
    const struct {
        std::vector<std::string> words;
        int status;
    } cases[] = {
        {{"set", "gig", "--move", "0:1"}, 2},
        {{"set", "gig", "--move", "1:9"}, 1},
        {{"set", "other", "--move", "1:2"}, 1},
        {{"set", "gig", "--remove", "9"}, 1},
        {{"set", "other", "--delete"}, 1},
        {{"set", "gig", "--add", missing}, 1},
        {{"set", "gig", "--add", bank + ":7"}, 1},
        {{"mark", bank + ":0", "--favourite"}, 2},
        {{"mark", bank + ":7", "--favourite"}, 1},
        {{"mark", missing, "--hide"}, 1},
        {{"mark", bank + ":1"}, 0},
        {{"marks", "--import", marksFile}, 1},
        {{"add", (folder.path() / "sounds").string()}, 0},
        {{"remove", missing}, 0},
        {{"prune"}, 0},
        {{"find", "warm"}, 0},
        {{"set", "gig", "--list"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words.back());
        makeOld(db);
        const LibraryState before = stateOf(db);
        const auto result = runCli(library(c.words));
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_TRUE(stateOf(db) == before);
    }
    // Where something changes, the library is written.
    const LibraryState before = stateOf(db);
    EXPECT_EQ(runCli(library({"mark", bank + ":1", "--favourite"})).status, 0);
    EXPECT_FALSE(stateOf(db) == before);
}

// Where there is no library yet, a command that is refused, or would only
// change what a library holds, makes none: what it names is read and checked
// before the library is opened.
TEST_F(LibraryAtRest, IsNotMadeByACommandThatIsRefusedOrChangesNothing) {
    const std::filesystem::path none = folder.path() / "none" / "library.sqlite3";
    std::filesystem::create_directories(none.parent_path());
    const std::string missing = (folder.path() / "missing.syx").string();
    const struct {
        std::vector<std::string> words;
        int status;
    } cases[] = {
        {{"mark", missing, "--favourite"}, 1},
        {{"mark", bank + ":0", "--favourite"}, 2},
        {{"mark", bank + ":1"}, 1},
        {{"set", "gig", "--add", missing}, 1},
        {{"set", "gig", "--move", "0:1"}, 2},
        {{"set", "gig", "--remove", "1"}, 1},
        {{"set", "gig", "--delete"}, 1},
        {{"marks", "--import", marksFile}, 1},
        {{"remove", bank}, 1},
        {{"prune"}, 1},
        {{"find", "--category", "Strings"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words.back());
        std::vector<std::string> words{"library", "--library", none.string()};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const auto result = runCli(words);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(testing::namesIn(none.parent_path()), std::set<std::string>{});
    }
}

// A file of no bytes is no library yet: a search says so and makes none.
TEST_F(LibraryAtRest, IsNotMadeByASearchOfAnEmptyFile) {
    const auto empty = folder.write("library/empty.sqlite3", {});
    for (const std::vector<std::string>& search : {std::vector<std::string>{"find", "x"}, {"stats"}, {"dupes"}}) {
        std::vector<std::string> words{"library", "--library", empty.string()};
        words.insert(words.end(), search.begin(), search.end());
        const auto result = runCli(words);
        EXPECT_EQ(result.status, 1) << search.front();
        EXPECT_EQ(result.err, "orbelune-cli: " + empty.string() + ": there is no library here yet: add a folder to it "
                              "first\n");
        EXPECT_EQ(std::filesystem::file_size(empty), 0u);
    }
}

// A library a newer Orbelune made: every command refuses it alike, and
// none of them writes it, nor switches its journal.
TEST_F(LibraryAtRest, OfANewerOrbeluneIsRefusedAlikeByEveryCommand) {
    {
        library::Connection newer(db);
        newer.execute("PRAGMA user_version = 6");
    }
    makeOld(db);
    const LibraryState before = stateOf(db);
    const std::string oneMark = R"({"orbelune_marks": 1, "marks": [{"sound": "0123456789abcdef", "favourite": true,
        "hidden": false, "tags": [], "note": ""}]})";
    const std::string marks = folder.write("one-mark.json", Bytes(oneMark.begin(), oneMark.end())).string();
    const std::vector<std::vector<std::string>> commands = {
        {"add", (folder.path() / "sounds").string()},
        {"remove", bank},
        {"prune"},
        {"find", "warm"},
        {"find", "--sound", bank},
        {"dupes"},
        {"names"},
        {"stats"},
        {"similar", bank},
        {"mark", bank, "--favourite"},
        {"mark", bank},
        {"tags"},
        {"marks", "--export", (folder.path() / "out.json").string()},
        {"marks", "--import", marks},
        {"set", "gig", "--list"},
        {"set", "gig", "--add", bank},
        {"set", "gig", "--delete"},
        {"sets"},
    };
    for (const std::vector<std::string>& words : commands) {
        SCOPED_TRACE(words.front() + " " + words.back());
        const auto refused = runCli(library(words));
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "orbelune-cli: " + db.string() + ": the library " + db.string() +
                                   " was made by a newer Orbelune (version 6)\n");
        EXPECT_TRUE(stateOf(db) == before);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.json"));
}

}  // namespace
}  // namespace orbelune::cli
