// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <set>

#include "cli_runner.h"
#include "library/sqlite.h"
#include "support/dumps.h"
#include "support/three_sounds.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Runs the library commands, and dupes, as a user types them, and compares exit status and printed
// text, mostly word for word. Each test builds small SysEx files in a scratch folder, indexes them
// into a database there, then asks or changes something. What one run stores the next finds
// through the file given with --library, so the order of runs within a test matters. The later
// tests start from a fixture with two indexed programs and cover marks, sets and their refusals.
// Exit 1 stands for a request that could not be met, 2 for words typed wrong.
TEST(LibraryCommand, AddsFindsAndCounts) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "sounds");
    // Bank and number are given from 0 and printed from 1: 2 and 4 come out as bank C, number 5.
    // Category 2 comes out as "Pad".
    folder.write("sounds/a.syx", testing::withCategory(testing::programRecord(2, 4, 0, "Glass Pad"), 2));
    // Thirty bytes that are no SysEx: the file is refused by name while its neighbour is still
    // indexed.
    folder.write("sounds/b.syx", Bytes(30, 'x'));
    const std::string db = (folder.path() / "index.sqlite3").string();
    const std::string sounds = (folder.path() / "sounds").string();

    const auto added = runCli({"library", "--library", db, "add", sounds});
    EXPECT_EQ(added.status, 0);
    // A refused file is counted here and explained on standard error, and does not make the run
    // fail.
    EXPECT_EQ(added.out, "1 file indexed (1 program), 0 unchanged, 0 dropped, 1 refused\n");
    EXPECT_EQ(added.err, "orbelune-cli: " + sounds + "/b.syx: not indexed: Sorry, not a valid SysEx file\n");

    // Here --library and --json follow the action; elsewhere they come before it. Both orders must
    // work.
    const auto found = runCli({"library", "find", "glass", "--library", db, "--json"});
    EXPECT_EQ(found.status, 0);
    // The fingerprint is cut out of the output itself: 10 is the length of the key with its
    // opening quote, 16 the digits. The test thus pins where it stands and how long it is, not its
    // value. The name keeps its padding to 16 characters.
    EXPECT_EQ(found.out, "[\n  {\"file\": \"" + sounds +
                             "/a.syx\", \"position\": 1, \"kind\": \"program\", \"bank\": \"C\", \"number\": 5, "
                             "\"name\": \"Glass Pad       \", \"sound\": \"" +
                             found.out.substr(found.out.find("\"sound\": \"") + 10, 16) +
                             "\", \"category\": \"Pad\", \"favourite\": false, \"hidden\": false, \"tags\": [], "
                             "\"note\": \"\"}]\n");
    // FILE:1 names the first program of a file; its sound is looked up from there.
    const auto same = runCli({"library", "--library", db, "find", "--sound", sounds + "/a.syx:1"});
    EXPECT_EQ(same.out, "  Glass Pad         C-5    Pad      " + sounds + "/a.syx:1\n1 program\n");
    // A text beside --sound is said not to be looked for, rather than left silently aside.
    const auto both = runCli({"library", "--library", db, "find", "brass", "--sound", sounds + "/a.syx:1"});
    EXPECT_EQ(both.out, same.out);
    EXPECT_EQ(both.err, "orbelune-cli: --sound finds every place of one sound, whatever its name: \"brass\" is not "
                        "looked for\n");

    // The 42 characters end at the quote that opens the next key, so whatever follows the three
    // counts may change without failing this test.
    EXPECT_EQ(runCli({"library", "--library", db, "stats", "--json"}).out.substr(0, 42),
              "{\"files\": 1, \"programs\": 1, \"sounds\": 1, \"");
}

TEST(LibraryCommand, SaysWhyALibraryCannotBeOpened) {
    ScratchFolder folder;
    // The file needs contents: SQLite takes an empty file for a new database and would not
    // complain.
    const auto notALibrary = folder.write("notes.txt", Bytes(4096, 'n')).string();
    const auto result = runCli({"library", "--library", notALibrary, "stats"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "orbelune-cli: " + notALibrary + ": file is not a database\n");
}

// Adding a folder that has vanished drops the files the library held under it, and leaves those of
// other folders alone.
TEST(LibraryCommand, ForgetsWhatIsGoneAndNothingElse) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "old");
    std::filesystem::create_directories(folder.path() / "kept");
    folder.write("old/a.syx", testing::programRecord(0, 1, 0, "Gone Soon"));
    folder.write("kept/b.syx", testing::programRecord(0, 2, 0, "Still Here"));
    const std::string db = (folder.path() / "index.sqlite3").string();
    const std::string old = (folder.path() / "old").string();
    // Both folders go in at once; the next add names only one of them, so the other must survive a
    // run that does not mention it.
    ASSERT_EQ(runCli({"library", "--library", db, "add", old, (folder.path() / "kept").string()}).status, 0);

    std::filesystem::remove_all(old);
    // The path is missing on disk but the library still holds a file under it, so this counts as
    // news and not as a mistake: exit 0 and 1 dropped.
    const auto again = runCli({"library", "--library", db, "add", old});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "0 files indexed (0 programs), 0 unchanged, 1 dropped, 0 refused\n");
    EXPECT_EQ(runCli({"library", "--library", db, "find", "gone"}).out, "0 programs\n");
    EXPECT_NE(runCli({"library", "--library", db, "find", "still"}).out.find("1 program"), std::string::npos);

    // Now the library holds nothing there: a typing mistake, said so.
    const auto typo = runCli({"library", "--library", db, "add", old});
    EXPECT_EQ(typo.status, 1);
    EXPECT_NE(typo.err.find(old + ": No such file or directory"), std::string::npos) << typo.err;
}

TEST(LibraryCommand, ATypedPlaceIsNeverMadeAndNoPlaceIsRefused) {
    ScratchFolder folder;
    // The folder "typo" does not exist either, so a command that made its library on demand would
    // have to make the folder as well. The check below looks for that folder.
    const auto typo = (folder.path() / "typo" / "x.sqlite3").string();
    const auto result = runCli({"library", "--library", typo, "stats"});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "typo"));

    const char* home = std::getenv("HOME");
    // Copied before the environment changes, because the pointer from getenv may not outlive
    // unsetenv.
    const std::string savedHome = home ? home : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    const auto homeless = runCli({"library", "stats"});
    // Here home is only compared with null, to tell an unset HOME from an empty one; the value put
    // back is the copy.
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(homeless.status, 1);
    EXPECT_EQ(homeless.err,
              "orbelune-cli: the library has no place: set HOME or XDG_DATA_HOME, or give --library FILE\n");
    // With HOME empty, a path built from it could turn into a relative one and leave a folder
    // where the tests run.
    EXPECT_FALSE(std::filesystem::exists(".local"));
}

// remove and prune take files out of the library in different ways: remove by the path given,
// prune because the file is gone from disk.
TEST(LibraryCommand, RemovesPrunesAndCountsWhatIsGone) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "a" / "deep");
    folder.write("a/one.syx", testing::programRecord(0, 1, 0, "One"));
    folder.write("a/deep/two.syx", testing::programRecord(0, 2, 0, "Two"));
    folder.write("three.syx", testing::programRecord(0, 3, 0, "Three"));
    const std::string db = (folder.path() / "index.sqlite3").string();
    // Two files come from a folder and the folder inside it, the third by its own path: 3 files in
    // all.
    ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "a").string(),
                      (folder.path() / "three.syx").string()})
                  .status,
              0);

    // An empty path, or none, is a mistake: it drops nothing.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"library", "--library", db, "remove", ""},
          std::vector<std::string>{"library", "--library", db, "remove", (folder.path() / "a").string(), ""},
          std::vector<std::string>{"library", "--library", db, "remove"},
          std::vector<std::string>{"library", "--library", db, "add", ""}}) {
        const auto refused = runCli(words);
        EXPECT_EQ(refused.status, 2) << words.size();
        // rfind with position 0 looks only at the start of the text, so this asks whether the
        // message begins with the program's name.
        EXPECT_EQ(refused.err.rfind("orbelune-cli: ", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find("--help"), std::string::npos) << refused.err;
    }
    // All three files are still held, although one of the refused commands also named a real
    // folder: the empty path stops the whole command before any of it is done.
    EXPECT_NE(runCli({"library", "--library", db, "stats", "--json"}).out.find("\"files\": 3,"), std::string::npos);

    std::filesystem::remove(folder.path() / "three.syx");
    // A file deleted from disk stays in the library and is counted as gone until prune or another
    // command drops it.
    EXPECT_NE(runCli({"library", "--library", db, "stats", "--json"}).out.find("\"files_gone\": 1"), std::string::npos);
    const auto pruned = runCli({"library", "--library", db, "prune"});
    EXPECT_EQ(pruned.out, "1 file dropped from the library\n");
    // 3 files less the one pruned.
    EXPECT_NE(runCli({"library", "--library", db, "stats", "--json"}).out.find("\"files\": 2,"), std::string::npos);

    // The folder is still there: remove drops it from the library only.
    // A folder and a folder inside it: each file counted once.
    const auto removed = runCli({"library", "--library", db, "remove", (folder.path() / "a").string(),
                                 (folder.path() / "a" / "deep").string()});
    EXPECT_EQ(removed.out, "2 files dropped from the library\n");
    // Only the library's record went; the file on disk is untouched.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "a" / "deep" / "two.syx"));
    EXPECT_EQ(runCli({"library", "--library", db, "find", ""}).out, "0 programs\n");
}

// A valid SQLite file that belongs to something else must be refused without a byte of it
// changing.
TEST(LibraryCommand, AnotherProgramsDatabaseIsLeftAsItWas) {
    ScratchFolder folder;
    const auto foreign = folder.path() / "notes.sqlite3";
    {
        // The inner block ends the connection before the file is read, so that the bytes compared
        // are those of the finished database.
        library::Connection notes(foreign);
        notes.execute("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');");
    }
    const Bytes before = testing::readFile(foreign);
    // One action that only reads and one that would write: neither may put the library's own
    // tables in here.
    for (const char* action : {"stats", "add"}) {
        std::vector<std::string> args{"library", "--library", foreign.string(), action};
        // add gets a real folder, so that the refusal is about the database and not about a
        // missing path.
        if (std::string(action) == "add") args.push_back(folder.path().string());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 1) << action;
        EXPECT_NE(result.err.find("not an Orbelune library"), std::string::npos) << result.err;
    }
    EXPECT_EQ(testing::readFile(foreign), before);
    // No journal or other file may be left beside the database either.
    EXPECT_EQ(testing::namesIn(folder.path()), (std::set<std::string>{"notes.sqlite3"}));
}

TEST(LibraryCommand, ASearchMakesNoLibraryAndALinkOpensOne) {
    ScratchFolder folder;
    folder.write("p.syx", testing::programRecord(0, 1, 0, "Linked"));
    const auto db = folder.path() / "index.sqlite3";
    // There is no library yet: a search fails and makes none, while the add below does make it.
    const auto search = runCli({"library", "--library", db.string(), "find", "x"});
    EXPECT_EQ(search.status, 1);
    EXPECT_FALSE(std::filesystem::exists(db));

    ASSERT_EQ(runCli({"library", "--library", db.string(), "add", folder.path().string()}).status, 0);
    // Linked only after the library exists, so the search through the link has a real file to
    // reach.
    std::filesystem::create_symlink(db, folder.path() / "link.sqlite3");
    const auto found = runCli({"library", "--library", (folder.path() / "link.sqlite3").string(), "find", "linked"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.out.find("1 program"), std::string::npos) << found.out;
}

// A file reached by several paths is one place, otherwise every program in it would be a duplicate
// of itself.
TEST(DupesCommand, OneFileIsOnePlaceAndAMissingPathIsSaid) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "d");
    folder.write("d/a.syx", testing::programRecord(0, 1, 0, "Alone"));
    const std::string d = (folder.path() / "d").string();
    std::filesystem::create_directory_symlink(d, folder.path() / "link");
    // The same single file four times: by its folder, by the folder with "/." added, through a
    // link to the folder, and by its own name. Counted by spelling, "Alone" would stand in four
    // places.
    const auto result =
        runCli({"dupes", d, (folder.path() / "d" / ".").string(), (folder.path() / "link").string(), d + "/a.syx"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "0 sounds in more than one place, in 1 file\n");

    // One good path does not make up for a missing one: the run fails and names it.
    const auto missing = runCli({"dupes", d, (folder.path() / "typo").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "orbelune-cli: " + (folder.path() / "typo").string() + ": No such file or directory\n");
}

// Searches one file of three unlike programs, so that each condition picks out a different part of
// them.
TEST(LibraryCommand, FindsByCategoryAndParameters) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "sounds");
    folder.write("sounds/three.syx",
                 testing::joined({testing::choirRecord(), testing::synthBassRecord(), testing::snareDrumRecord()}));
    const std::string db = (folder.path() / "index.sqlite3").string();
    const std::string three = (folder.path() / "sounds" / "three.syx").string();
    ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "sounds").string()}).status, 0);

    // Conditions narrow each other: a cutoff of at least 100 finds Choir and Snare Drum, and
    // adding Mono 6 leaves Snare Drum alone. Category and label may be typed in small letters. 256
    // is the first value past the range 0 to 255.
    const struct {
        std::vector<std::string> options;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--category", "pad"}, 0, "  Choir             A-1    Pad      " + three + ":1\n1 program\n", ""},
        {{"--where", "VCF cutoff >= 100"}, 0,
         "  Choir             A-1    Pad      " + three + ":1\n  Snare Drum        A-3    Perc     " + three +
             ":3\n2 programs\n",
         ""},
        {{"--where", "VCF cutoff >= 100", "--where", "Voice mode (polyphony) = Mono 6"}, 0,
         "  Snare Drum        A-3    Perc     " + three + ":3\n1 program\n", ""},
        {{"bass", "--category", "Bass", "--where", "LFO 1 waveform = triangle"}, 0,
         "  Synth Bass I      A-2    Bass     " + three + ":2\n1 program\n", ""},
        // What is typed wrong is a usage error, said with the help to read.
        {{"--where", "VCF cutoff >= 100 OR 1=1"}, 2, "",
         "orbelune-cli: Sorry, \"100 OR 1=1\" is not a value of VCF cutoff: give a number in its range or one of "
         "its labels; see 'orbelune-cli library find --help'\n"},
        {{"--where", "Cutoff > 1"}, 2, "", "orbelune-cli: Sorry, no parameter is called \"Cutoff\""},
        {{"--category", "Strings"}, 2, "", "\"Strings\" is not a value of Category"},
        {{"--where", "VCF cutoff >= 256"}, 2, "", "VCF cutoff takes a value from 0 to 255"},
        {{"--where", ""}, 2, "", "--where: must not be empty"},
        {{"--category", ""}, 2, "", "--category: must not be empty"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"library", "--library", db, "find"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, c.status) << c.options.back();
        EXPECT_EQ(result.out, c.out);
        // The error is looked for as a fragment, because some cases give only part of it. An empty
        // fragment is found in any text, so the cases with exit 0 say nothing about standard
        // error.
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    // One program in each category, listed by name and not in the order of the file, which has the
    // Pad first.
    const auto stats = runCli({"library", "--library", db, "stats"});
    EXPECT_NE(stats.out.find("categories:\n  Bass:     1\n  Pad:      1\n  Perc:     1\n"), std::string::npos)
        << stats.out;
    const auto json = runCli({"library", "--library", db, "stats", "--json"});
    // The second closing brace in the match makes the categories the last key of the report.
    EXPECT_NE(json.out.find("\"categories\": {\"Bass\": 1, \"Pad\": 1, \"Perc\": 1}}"), std::string::npos)
        << json.out;
}

// Every report of the library, printed as text and as JSON from one result:
// the same facts either way, and a failure the same exit status either way.
TEST(LibraryCommand, SaysEachResultAsTextOrAsJson) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "sounds");
    // All three share a name, a and b also a sound, and c has a sound of its own. So there are 3
    // programs but 2 sounds, one name with three places, and one duplicated sound.
    folder.write("sounds/a.syx", testing::programRecord(0, 1, 0, "Twin"));
    folder.write("sounds/b.syx", testing::programRecord(0, 2, 0, "Twin"));
    folder.write("sounds/c.syx", testing::withSound(testing::programRecord(0, 3, 0, "Twin"), 9));
    const std::string db = (folder.path() / "index.sqlite3").string();
    const std::string sounds = (folder.path() / "sounds").string();
    const std::string missing = (folder.path() / "nowhere").string();

    // The missing path was never in the library, so the run ends with 1. The three files are
    // indexed all the same, and the report is still complete JSON.
    const auto added = runCli({"library", "--library", db, "--json", "add", sounds, missing});
    EXPECT_EQ(added.status, 1) << "a mistyped path fails in JSON as in text";
    EXPECT_EQ(added.out, "{\"files_seen\": 3, \"files_indexed\": 3, \"files_unchanged\": 0, \"files_dropped\": 0, "
                         "\"programs_indexed\": 3, \"refused\": [], \"missing\": [\"" + missing + "\"]}\n");
    EXPECT_NE(added.err.find(missing + ": No such file or directory"), std::string::npos) << added.err;

    // Builds the start of one place as JSON, up to the fingerprint, which the test does not know.
    // The number comes from the file's first letter: a.syx was made with number 1 and is printed
    // as 2, so 'a' - 'a' + 2 gives 2, and c.syx gives 4. It holds for these three names only.
    const auto row = [&](const char* file) {
        return "{\"file\": \"" + sounds + "/" + file + "\", \"position\": 1, \"kind\": \"program\", \"bank\": \"A\", "
               "\"number\": " + std::to_string(file[0] - 'a' + 2) + ", \"name\": \"Twin            \", \"sound\": \"";
    };
    const auto dupes = runCli({"library", "--library", db, "--json", "dupes"});
    EXPECT_EQ(dupes.status, 0);
    EXPECT_EQ(dupes.out.substr(0, 13), "[\n {\"sound\": ") << dupes.out;
    // The places of a sound are listed in order, a.syx first.
    EXPECT_NE(dupes.out.find("\"places\": [\n   " + row("a.syx")), std::string::npos) << dupes.out;
    const auto names = runCli({"library", "--library", db, "--json", "names"});
    // The name heading the group is without its padding, while each place below keeps the 16
    // characters.
    EXPECT_EQ(names.out.substr(0, 35), "[\n {\"name\": \"Twin\", \"places\": [\n   ") << names.out;
    // c.syx is listed here although its sound differs: names groups by name alone.
    EXPECT_NE(names.out.find(row("c.syx")), std::string::npos) << names.out;

    // Each text is the start of what is expected, not all of it. None of the commands changes the
    // library, as remove and prune find nothing to drop, so the cases do not depend on their
    // order. Removing a path the library does not hold is no failure, unlike adding one that is
    // missing.
    const struct {
        std::vector<std::string> words;
        std::string text;
        std::string json;
    } cases[] = {
        {{"names"}, "\"Twin\", 3 places:\n", "[\n {\"name\": \"Twin\""},
        {{"dupes"}, "sound ", "[\n {\"sound\": \""},
        {{"find", "twin"}, "  Twin", "[\n  {\"file\": "},
        {{"stats"}, "files:    3\nprograms: 3\nsounds:   2\n", "{\"files\": 3, \"programs\": 3, \"sounds\": 2, "},
        {{"remove", missing}, "0 files dropped from the library\n", "{\"files_dropped\": 0}\n"},
        {{"prune"}, "0 files dropped from the library\n", "{\"files_dropped\": 0}\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> text{"library", "--library", db};
        text.insert(text.end(), c.words.begin(), c.words.end());
        std::vector<std::string> json = text;
        json.push_back("--json");
        const auto asText = runCli(text);
        const auto asJson = runCli(json);
        EXPECT_EQ(asText.status, 0) << c.words.front() << asText.err;
        EXPECT_EQ(asJson.status, 0) << c.words.front() << asJson.err;
        // Only as many characters as the case gives are compared; an output shorter than that
        // differs and fails.
        EXPECT_EQ(asText.out.substr(0, c.text.size()), c.text) << asText.out;
        EXPECT_EQ(asJson.out.substr(0, c.json.size()), c.json) << asJson.out;
        EXPECT_EQ(asJson.out.back(), '\n');
    }
    // With -q even the line of counts is left out.
    const auto quiet = runCli({"library", "--library", db, "-q", "prune"});
    EXPECT_EQ(quiet.out, "");
}

// A pipe named as the library would hold SQLite waiting for a writer: every
// command refuses it at once, and says why.
TEST(LibraryCommand, RefusesAPipeForALibraryAtOnce) {
    ScratchFolder folder;
    const std::filesystem::path pipe = folder.path() / "library.sqlite3";
    // Nothing ever opens the other end, so a plain open of this pipe for reading would wait
    // without end.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string sounds = folder.write("a.syx", testing::programRecord()).string();
    // Actions that read and actions that write, since each must refuse the pipe before opening it.
    const std::vector<std::vector<std::string>> commands{
        {"stats"}, {"find", "x"}, {"dupes"}, {"names"}, {"add", sounds}, {"remove", sounds}, {"prune"}};
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> words{"library", "--library", pipe.string()};
        words.insert(words.end(), command.begin(), command.end());
        std::promise<testing::CliResult> result;
        std::future<testing::CliResult> done = result.get_future();
        // Run on a thread of its own so that a command stuck on the pipe becomes a failed test and
        // not a test run that never ends.
        std::thread run([&] { result.set_value(runCli(words)); });
        // The ten seconds are only spent when a command hangs; one that refuses at once is picked
        // up at once.
        if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "library " << command.front() << " waits on the pipe";
            // A writer at the other end lets the waiting open go.
            close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        }
        // The thread uses words and result by reference, and both end with this turn of the loop,
        // so it must be joined first. Destroying a thread not yet joined would also end the whole
        // program.
        run.join();
        const testing::CliResult refused = done.get();
        EXPECT_EQ(refused.status, 1) << command.front();
        EXPECT_NE(refused.err.find("the library must be a file"), std::string::npos) << refused.err;
    }
}

}  // namespace
}  // namespace orbelune::cli

namespace orbelune::cli {
namespace {

// A library of one bank: Warm Pad, then Cold Lead.
struct LibraryOfTwo : ::testing::Test {
    // Typed positions count from 1, so bank + ":1" is Warm Pad and bank + ":2" is Cold Lead. If
    // the add fails, the ASSERT ends the setup and the test body does not run.
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        bank = folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                                testing::programOfSettings(1, "Cold Lead", {{39, 200}})}))
                   .string();
        db = (folder.path() / "index.sqlite3").string();
        ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "sounds").string()}).status, 0);
    }
    // Each test gets a fixture of its own, and with it a new folder and library.
    ScratchFolder folder;
    std::string bank;
    std::string db;
};

using LibraryMarks = LibraryOfTwo;
using LibrarySets = LibraryOfTwo;

// Follows marks from being set, through finding and listing, to a file and into a second library,
// and then takes some away.
TEST_F(LibraryMarks, MarksASoundAndFindsByItsMarks) {

    // The tag holds a percent sign and quotes: characters with a meaning in an SQL pattern and in
    // JSON, which must come back as plain text.
    const auto marked = runCli({"library", "--library", db, "mark", bank + ":1", "--favourite", "--tag", "Evening",
                                "--tag", "50% \"wet\"", "--note", "for the gig"});
    EXPECT_EQ(marked.status, 0) << marked.err;
    // "sound:" and its padding take 11 characters; the 16 after them are the fingerprint, used
    // below in place of a file and position.
    const std::string sound = marked.out.substr(11, 16);
    // Tags are printed in sorted order, not as typed.
    EXPECT_EQ(marked.out, "sound:     " + sound + "\nfavourite: yes\nhidden:    no\ntags:      50% \"wet\", Evening\n"
                          "note:      for the gig\n");
    // Nothing to change: the marks as they are; by fingerprint too.
    EXPECT_EQ(runCli({"library", "--library", db, "mark", "--sound", sound}).out, marked.out);

    // Hiding alone is a mark: the other fields keep their empty values, and this sound counts as
    // marked in the export below.
    const auto hidden = runCli({"library", "--library", db, "mark", bank + ":2", "--hide", "--json"});
    EXPECT_NE(hidden.out.find("\"favourite\": false, \"hidden\": true, \"tags\": [], \"note\": \"\""), std::string::npos)
        << hidden.out;

    const auto favourites = runCli({"library", "--library", db, "find", "--favourite", "--json"});
    EXPECT_NE(favourites.out.find("\"name\": \"Warm Pad        \""), std::string::npos);
    EXPECT_NE(favourites.out.find("\"favourite\": true, \"hidden\": false, \"tags\": [\"50% \\\"wet\\\"\", "
                                  "\"Evening\"], \"note\": \"for the gig\"}"),
              std::string::npos)
        << favourites.out;
    // Both tags are typed in other capitals than they were stored in, and still match.
    EXPECT_EQ(runCli({"library", "--library", db, "find", "--tag", "EVENING", "--tag", "50% \"WET\""}).out.substr(0, 10),
              "  Warm Pad");
    // Hidden sounds are left out unless asked for.
    EXPECT_EQ(runCli({"library", "--library", db, "find", "lead"}).out, "0 programs\n");
    // The same search as above with --hidden brings the sound back.
    EXPECT_EQ(runCli({"library", "--library", db, "find", "lead", "--hidden"}).out.substr(0, 11), "  Cold Lead");

    // As text, a tab parts the tag from the number of sounds that carry it; as JSON, the quotes in
    // the tag are escaped.
    EXPECT_EQ(runCli({"library", "--library", db, "tags"}).out, "50% \"wet\"\t1\nEvening\t1\n");
    EXPECT_EQ(runCli({"library", "--library", db, "--json", "tags"}).out,
              "[\n  {\"tag\": \"50% \\\"wet\\\"\", \"sounds\": 1},\n  {\"tag\": \"Evening\", \"sounds\": 1}]\n");

    // Every mark to a file and into an empty library: the same marks there.
    const std::string file = (folder.path() / "marks.json").string();
    // Two sounds: Warm Pad with its favourite, tags and note, and Cold Lead because it is hidden.
    const auto exported = runCli({"library", "--library", db, "marks", "--export", file});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "Everything OK!\nThe marks of 2 sounds written successfully\n");
    const std::string other = (folder.path() / "other.sqlite3").string();
    // The import makes this library, and no file of sounds is ever added to it: marks belong to a
    // fingerprint, not to a program that must be there.
    const auto imported = runCli({"library", "--library", other, "marks", "--import", file});
    EXPECT_EQ(imported.out, "The marks of 2 sounds merged into the library\n");
    // Comparing two exports compares every mark the file can carry at once; "-" writes to standard
    // output.
    EXPECT_EQ(runCli({"library", "--library", other, "marks", "--export", "-"}).out,
              runCli({"library", "--library", db, "marks", "--export", "-"}).out);
    EXPECT_EQ(runCli({"library", "--library", other, "mark", "--sound", sound}).out, marked.out);

    // One command changes several marks: "evening" takes off the tag stored as "Evening", an empty
    // note clears the old one and is shown as "-", and the tag not named stays.
    const auto untagged = runCli({"library", "--library", db, "mark", "--sound", sound, "--untag", "evening",
                                  "--no-favourite", "--note", ""});
    EXPECT_EQ(untagged.out, "sound:     " + sound + "\nfavourite: no\nhidden:    no\ntags:      50% \"wet\"\nnote:      -\n");
}

// "caf\xE9" as a Latin-1 terminal types it would be kept, then written to
// a file of marks that no import reads: it is refused as it is typed.
TEST_F(LibraryMarks, RefusesAtTypingWhatNoFileOfMarksCouldGiveBack) {
    // The byte E9 alone is not UTF-8: it opens a sequence of three bytes and the other two do not
    // follow.
    const auto latin1 = runCli({"library", "--library", db, "mark", bank + ":1", "--tag", "caf\xE9", "--note", "ok"});
    EXPECT_EQ(latin1.status, 2);
    EXPECT_EQ(latin1.err, "orbelune-cli: --tag: a tag is UTF-8 text, not \"caf?\"; see 'orbelune-cli library mark --help'\n");
    // The refused command left no tag behind.
    EXPECT_EQ(runCli({"library", "--library", db, "tags"}).out, "");

    // The same word as UTF-8 is taken. The note adds what a JSON writer and reader can get wrong:
    // quotes, a backslash, a slash and a character of four bytes.
    const auto typed = runCli({"library", "--library", db, "mark", bank + ":1", "--tag", "caf\xC3\xA9", "--note",
                               "\xC2\xAB\"in\" \\ out\xC2\xBB / \xF0\x9F\x8E\xB9"});
    ASSERT_EQ(typed.status, 0) << typed.err;
    const std::string file = (folder.path() / "marks.json").string();
    ASSERT_EQ(runCli({"library", "--library", db, "marks", "--export", file}).status, 0);
    const std::string other = (folder.path() / "other.sqlite3").string();
    const auto imported = runCli({"library", "--library", other, "marks", "--import", file});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // If any of those characters were lost or changed on the way, the two exports would differ.
    EXPECT_EQ(runCli({"library", "--library", other, "marks", "--export", "-"}).out,
              runCli({"library", "--library", db, "marks", "--export", "-"}).out);
}

// Importing a file again, or a library's marks back into it, changes nothing.
TEST_F(LibraryMarks, ImportsTheSameFileTwiceAsOnce) {
    const auto first = runCli({"library", "--library", db, "mark", bank + ":1", "--note", "first", "--tag", "Warm"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string sound = first.out.substr(11, 16);
    // The file gives only tags and a note. The marks it does not mention must stay as the library
    // has them.
    const std::string text = "{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"" + sound +
                             "\", \"tags\": [\"Soft\"], \"note\": \"second\"}]}";
    const std::string file = folder.write("theirs.json", Bytes(text.begin(), text.end())).string();
    // Merging keeps both sides: the tags become one sorted list, and the notes are joined with " /
    // ".
    const std::string after = "sound:     " + sound + "\nfavourite: no\nhidden:    no\ntags:      Soft, Warm\nnote:      first / second\n";
    // The second import meets a note that already holds "second" and must not add it again as
    // "first / second / second".
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(runCli({"library", "--library", db, "marks", "--import", file}).status, 0);
        EXPECT_EQ(runCli({"library", "--library", db, "mark", "--sound", sound}).out, after);
    }
    // The library's own export holds the joined note whole, so this shows that an equal note is
    // not joined to itself.
    const std::string own = (folder.path() / "own.json").string();
    ASSERT_EQ(runCli({"library", "--library", db, "marks", "--export", own}).status, 0);
    EXPECT_EQ(runCli({"library", "--library", db, "marks", "--import", own}).status, 0);
    EXPECT_EQ(runCli({"library", "--library", db, "mark", "--sound", sound}).out, after);
}

// Takes a set from being filled, through reordering and writing, to being deleted.
TEST_F(LibrarySets, KeepsASetAndWritesItAsABank) {
    // Never added: the library holds no file of it.
    const std::string lost = folder.write("lost.syx", testing::programOfSettings(5, "Lost One", {{39, 99}})).string();

    // The typed order is the set's order: Cold Lead 1, Lost One 2, Warm Pad 3. Lost One is taken
    // from its file although that file is not indexed.
    const auto added = runCli({"library", "--library", db, "set", "Gig 1", "--add", bank + ":2", lost, bank + ":1"});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(added.out.starts_with("1  Cold Lead   ")) << added.out;
    EXPECT_NE(added.out.find("\n3  Warm Pad   "), std::string::npos) << added.out;
    // 3:1 moves the sound at position 3 to position 1 and shifts the others down: Warm Pad, Cold
    // Lead, Lost One. The bank written below depends on this order.
    const auto moved = runCli({"library", "--library", db, "set", "Gig 1", "--move", "3:1", "--json"});
    EXPECT_NE(moved.out.find("{\"position\": 1, \"name\": \"Warm Pad        \""), std::string::npos) << moved.out;
    EXPECT_EQ(runCli({"library", "--library", db, "sets"}).out, "Gig 1\t3\n");
    EXPECT_EQ(runCli({"library", "--library", db, "--json", "sets"}).out, "[\n  {\"set\": \"Gig 1\", \"sounds\": 3}]\n");

    // Slot N is the set's sound N; the sound no file in the library holds
    // leaves its slot empty and is named.
    const std::string out = (folder.path() / "gig.syx").string();
    // Slots are numbered from 1 in bank C, so Warm Pad becomes C-1 and Cold Lead C-2, whatever
    // bank they came from.
    const auto written = runCli({"library", "--library", db, "set", "Gig 1", "--bank", "C", "-o", out});
    EXPECT_EQ(written.status, 0) << written.err;
    // The set knows the lost sound's name but has no file to take its data from. That is said, and
    // the bank is still written with exit 0.
    EXPECT_EQ(written.err, "orbelune-cli: set 'Gig 1' position 3: no file holds \"Lost One        \" any more; its slot "
                           "is left empty\n");
    const auto listed = runCli({"list", out});
    EXPECT_NE(listed.out.find("Warm Pad"), std::string::npos) << listed.out;
    EXPECT_LT(listed.out.find("Warm Pad"), listed.out.find("Cold Lead"));
    const auto shown = runCli({"info", "--json", out});
    // Reads the written file again, to pin the bank and number of each sound and not merely their
    // order.
    EXPECT_NE(shown.out.find("\"bank\": \"C\", \"number\": 1, \"name\": \"Warm Pad"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"bank\": \"C\", \"number\": 2, \"name\": \"Cold Lead"), std::string::npos);

    // The set has three sounds, so position 4 is well typed but not there: exit 1. Position 0, in
    // the list below, can never be one and is a usage error, exit 2.
    EXPECT_EQ(runCli({"library", "--library", db, "set", "Gig 1", "--remove", "4"}).status, 1);
    EXPECT_EQ(runCli({"library", "--library", db, "set", "Other", "--list"}).err,
              "orbelune-cli: the library holds no set 'Other'\n");
    EXPECT_EQ(runCli({"library", "--library", db, "set", "Gig 1", "--delete"}).out, "set 'Gig 1' deleted\n");
    EXPECT_EQ(runCli({"library", "--library", db, "sets"}).out, "");
    // A move without its colon, a bank without an output file, two actions at once, and position
    // 0. None names a library, so the mistake must be found without opening one.
    for (const std::vector<std::string>& usage :
         {std::vector<std::string>{"library", "set", "G", "--move", "1-2"}, {"library", "set", "G", "--bank", "C"},
          {"library", "set", "G", "--list", "--delete"}, {"library", "set", "G", "--remove", "0"}}) {
        EXPECT_EQ(runCli(usage).status, 2) << usage.back();
    }
}

// Each file is wrong in one way, and the message must say which and, where it can, in which mark
// or at which byte.
TEST(LibraryMarkRefusals, RefusesAFileThatHoldsNoMarks) {
    ScratchFolder folder;
    const std::string db = (folder.path() / "index.sqlite3").string();
    // Bytes are counted from 1. The unfinished list has 11 bytes, so a value is missed at byte 12;
    // in the text with two notes, byte 76 is the quote that opens the second "note". The control
    // character and the broken tag are written as JSON escapes, so they only appear once the text
    // has been decoded.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        // As its manual says: a file that holds no marks.
        {"{\"orbelune_marks\": 1, \"marks\": []}", "the list of marks is empty"},
        {"{\"marks\": [", "not JSON at byte 12: a value was expected"},
        {"{\"marks\": []}", "not a file of Orbelune's marks"},
        {"{\"orbelune_marks\": 3, \"marks\": []}", "marks of a later Orbelune, which this one cannot read"},
        {"{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"12\"}]}", "mark 1: no sound of 16 hex digits"},
        {"{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"0123456789abcdef\", \"tags\": [\" x\"]}]}",
         "mark 1: a tag has no space at either end"},
        {"{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"0123456789abcdef\", \"note\": \"\\u001b[2J\"}]}",
         "mark 1: a note holds no control character"},
        {"{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"0123456789abcdef\", \"tags\": [\"caf\\udce9\"]}]}",
         "mark 1: a tag is UTF-8 text"},
        {"{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"0123456789abcdef\", \"note\": \"a\", \"note\": \"b\"}]}",
         "not JSON at byte 76: a key given twice"},
        {"{\"orbelune_marks\": 1, \"marks\": [{\"sound\": \"0123456789abcdef\", \"note\": null}]}",
         "mark 1: note is not a text"},
    };
    for (const auto& c : cases) {
        // strlen leaves out the closing zero byte, which would otherwise be part of the file. Each
        // case overwrites the file of the one before.
        const std::string file = folder.write("marks.json", Bytes(c.text, c.text + std::strlen(c.text))).string();
        const auto refused = runCli({"library", "--library", db, "marks", "--import", file});
        EXPECT_EQ(refused.status, 1) << c.text;
        EXPECT_EQ(refused.err, "orbelune-cli: " + file + ": " + c.why + "\n");
    }
    // marks needs exactly one of its two directions: giving neither, or both, is a usage error.
    EXPECT_EQ(runCli({"library", "--library", db, "marks"}).status, 2);
    EXPECT_EQ(runCli({"library", "--library", db, "marks", "--import", "a", "--export", "b"}).status, 2);
    // Nor is such a file written: a library of no marks exports none.
    const std::string bank = folder.write("bank.syx", testing::bankOfRecords(2)).string();
    // The library holds programs but nothing marked, so the refusal is about the marks and not
    // about an empty library.
    ASSERT_EQ(runCli({"library", "--library", db, "add", bank}).status, 0);
    const std::string exported = (folder.path() / "none.json").string();
    const auto none = runCli({"library", "--library", db, "marks", "--export", exported});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "orbelune-cli: the library holds no marks and no sets: nothing was written\n");
    // A refused export must not leave an empty file behind either.
    EXPECT_FALSE(std::filesystem::exists(exported));
}

// Options that contradict each other, and values that cannot be a mark. No a.syx exists here, and
// exit 2 shows that the words are judged before any file is looked for.
TEST(LibraryMarkRefusals, RefusesWhatIsNoMark) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"library", "mark", "a.syx", "--favourite", "--no-favourite"}, "excludes"},
        {{"library", "mark", "a.syx", "--hide", "--show"}, "excludes"},
        {{"library", "mark", "a.syx", "--tag", ""}, "a tag cannot be empty"},
        {{"library", "mark", "a.syx", "--tag", " x"}, "a tag has no space at either end"},
        {{"library", "mark", "a.syx", "--sound", "0123456789abcdef"}, "excludes"},
        {{"library", "mark", "--sound", "12"}, "must be a sound's 16 hex digits"},
        {{"library", "find", "--tag", "a\tb"}, "a tag holds no control character"},
    };
    for (const auto& c : cases) {
        const auto refused = runCli(c.args);
        EXPECT_EQ(refused.status, 2) << c.error;
        EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
    }
}

// A text to keep that is not UTF-8, or holds a control character, is a usage
// error on one line, the text shown with "?" for what a terminal would act on.
TEST(LibraryMarkRefusals, RefusesATextToKeepAsItIsTyped) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"library", "mark", "a.syx", "--tag", "caf\xE9"}, "--tag: a tag is UTF-8 text, not \"caf?\""},
        {{"library", "mark", "a.syx", "--untag", "\xC1\x81"}, "--untag: a tag is UTF-8 text, not \"??\""},
        {{"library", "find", "--tag", "a\x1B[31mb\nc"}, "--tag: a tag holds no control character, not \"a?[31mb?c\""},
        {{"library", "mark", "a.syx", "--note", "caf\xE9"}, "--note: a note is UTF-8 text, not \"caf?\""},
        {{"library", "mark", "a.syx", "--note", "line\none\x1B[2J"},
         "--note: a note holds no control character, not \"line?one?[2J\""},
        {{"library", "mark", "a.syx", "--note", "next\xC2\x85line"},
         "--note: a note holds no control character, not \"next?line\""},
        {{"library", "set", "gig\xE9", "--list"}, "NAME: a set's name is UTF-8 text, not \"gig?\""},
        {{"library", "set", "gig\r\n2", "--list"}, "NAME: a set's name holds no control character, not \"gig??2\""},
    };
    for (const auto& c : cases) {
        const auto refused = runCli(c.args);
        EXPECT_EQ(refused.status, 2) << c.error;
        // The help pointed to is the one of the action typed.
        const std::string command = "library " + c.args[1];
        // The whole of standard error is compared, so a line break let through from the typed text
        // would fail the case.
        EXPECT_EQ(refused.err, std::string("orbelune-cli: ") + c.error + "; see 'orbelune-cli " + command + " --help'\n");
    }
}

}  // namespace
}  // namespace orbelune::cli
