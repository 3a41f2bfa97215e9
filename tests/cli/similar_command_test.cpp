// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>

#include "cli_runner.h"
#include "model/packing.h"
#include "model/program.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Tests the search for programs close in sound, in files and folders or in the library, and
// compare --distance, which uses the same measure. The fixture writes small programs that differ
// in one or two known settings, so each distance can be worked out by hand. The tests then check
// the ranking and limits, the fixed columns, the JSON, reading from standard input, the refusals
// and what happens when indexed files change. Library searches need an add first and answer from
// what it stored, not from the files as they are now.
Bytes quietProgram(std::uint8_t number, std::string_view name,
                   std::initializer_list<std::pair<std::size_t, std::uint8_t>> settings = {}) {
    return testing::programOfSettings(number, name, settings);
}

// Five programs in two files. Three share the same settings: the first and fourth of a and the
// only one of b. The other two each change one setting, which gives the expected distances 0,
// 0.0019 and 0.0095.
struct Similar : ::testing::Test {
    Similar() {
        std::filesystem::create_directories(folder.path() / "sounds");
        // 0.2/105 = 0.0019 for the cutoff, 1/105 = 0.0095 for the switch.
        a = folder.write("sounds/a.syx", testing::joined({quietProgram(0, "Base"), quietProgram(1, "Darker", {{39, 51}}),
                                                          quietProgram(2, "Synced", {{3, 1}}),
                                                          quietProgram(3, "Base Again")}))
                .string();
        // Has another name, number and category than "Base" but the same settings. It must come
        // out at distance 0, which shows that none of the three counts towards the distance.
        b = folder.write("sounds/b.syx", testing::withCategory(quietProgram(9, "Elsewhere"), 2)).string();
        sounds = (folder.path() / "sounds").string();
    }
    ScratchFolder folder;
    std::string a;
    std::string b;
    std::string sounds;
};

TEST_F(Similar, ListsTheNearestFirstWithCopiesAtZeroAndLeavesTheProgramItselfOut) {
    const auto found = runCli({"similar", a + ":1", sounds});
    // The program asked about is missing from the list although its file lies in the searched
    // folder. It is left out by its place and not by its sound, since the copies at distance 0 are
    // listed.
    EXPECT_EQ(found.status, 0) << found.err;
    // Aligned as library find's rows: the columns of a fixed width first.
    EXPECT_EQ(found.out, "0.0000  Base Again        None     " + a + ":4\n" +  //
                             "0.0000  Elsewhere         Pad      " + b + ":1\n" +  //
                             "0.0019  Darker            None     " + a + ":2\n" +  //
                             "0.0095  Synced            None     " + a + ":3\n");
    // The program itself under another spelling of its file is still itself.
    const auto spelled = runCli({"similar", sounds + "/./a.syx:1", sounds});
    // The path with "/./" names the same file in other words. If places were compared as plain
    // text, the program would be listed here as its own nearest match.
    EXPECT_EQ(spelled.out, found.out);

    const struct {
        std::vector<std::string> options;
        std::size_t lines;
    } cases[] = {{{"--top", "2"}, 2}, {{"--max", "0.005"}, 3}, {{"--max", "0"}, 2}, {{"--top", "1", "--max", "0.01"}, 1}};
    // The full list holds distances 0, 0, 0.0019 and 0.0095. A maximum of 0.005 keeps three, a
    // maximum of 0 keeps only the two copies, and with both options given --top 1 is the tighter
    // limit.
    for (const auto& c : cases) {
        std::vector<std::string> args{"similar", a + ":1", sounds};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto limited = runCli(args);
        EXPECT_EQ(static_cast<std::size_t>(std::count(limited.out.begin(), limited.out.end(), '\n')), c.lines)
            << c.options.front() << " " << c.options[1];
        // A limit may only cut the list off at its end, so the shorter output must be a prefix of
        // the full one.
        EXPECT_TRUE(found.out.starts_with(limited.out));
    }
}

// Whatever the paths' lengths and positions, each column starts where it
// does on the line above, in files and in the library.
TEST_F(Similar, ListsInColumnsAlignedWhateverThePaths) {
    std::filesystem::create_directories(folder.path() / "sounds/a folder of a longer name");
    // Ten programs in one file make a position of two digits, and the folder's long name contains
    // spaces. Both would shift the columns if the place were not printed last.
    folder.write("sounds/a folder of a longer name/far.syx",
                 testing::joined({quietProgram(0, "One"), quietProgram(1, "Two"), quietProgram(2, "Three"),
                                  quietProgram(3, "Four"), quietProgram(4, "Five"), quietProgram(5, "Six"),
                                  quietProgram(6, "Seven"), quietProgram(7, "Eight"), quietProgram(8, "Nine"),
                                  quietProgram(9, "Ten", {{39, 20}})}));
    const std::string db = (folder.path() / "index.sqlite3").string();
    ASSERT_EQ(runCli({"library", "--library", db, "add", sounds}).status, 0);
    // The same checks run on both forms of the command, so the file search and the library search
    // cannot drift apart in layout.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"similar", a + ":2", sounds, "--top", "20"},
          std::vector<std::string>{"library", "--library", db, "similar", a + ":2", "--top", "20"}}) {
        const auto found = runCli(words);
        ASSERT_EQ(found.status, 0) << found.err;
        std::istringstream lines(found.out);
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            // DISTANCE, NAME, CATEGORY, then the place.
            EXPECT_EQ(line.find_first_not_of(' ', 6), 8u) << line;
            EXPECT_EQ(line.substr(24, 2), "  ") << line;
            EXPECT_NE(line[26], ' ') << line;
            EXPECT_EQ(line.substr(33, 2), "  ") << line;
            EXPECT_EQ(line.find('/'), 35u) << line;
        }
        // Four programs in a, one in b and ten in the new file make 15, less the program asked
        // about. --top 20 is high enough to cut none of them.
        EXPECT_EQ(count, 14u) << words.front();
    }
}

TEST_F(Similar, PrintsJsonWithTheExactDistance) {
    const auto found = runCli({"similar", a + ":2", b, "--json"});
    EXPECT_EQ(found.status, 0) << found.err;
    // The text form rounds to four decimals, but JSON gives the number in full: 0.2 / 105 =
    // 0.0019047619047619048.
    EXPECT_EQ(found.out, "[\n  {\"file\": \"" + b +
                             "\", \"position\": 1, \"name\": \"Elsewhere       \", \"category\": \"Pad\", "
                             "\"distance\": 0.0019047619047619048}]\n");
}

TEST_F(Similar, ReadsTheProgramFromStandardInputAndSaysWhatItCouldNotRead) {
    // Thirty bytes of 'x' are no SysEx message, which gives the folder one file that the search
    // has to skip and report.
    folder.write("sounds/broken.syx", Bytes(30, 'x'));
    const std::string missing = (folder.path() / "typo").string();
    const Bytes dump = testing::readFile(a);
    const auto found = runCli({"similar", "-", sounds, missing, "--top", "1"}, std::string(dump.begin(), dump.end()));
    // Standard input's program is no file's: each copy of it is listed.
    EXPECT_EQ(found.out, "0.0000  Base              None     " + a + ":1\n");
    // Its program N, and standard input only ever as the program asked about.
    const auto second = runCli({"similar", "-:2", a, "--top", "1"}, std::string(dump.begin(), dump.end()));
    EXPECT_EQ(second.out, "0.0000  Darker            None     " + a + ":2\n");
    // Here "-" stands among the places to search, which is a mistake in the command and ends with
    // status 2.
    const auto searched = runCli({"similar", a, "-:2"}, std::string(dump.begin(), dump.end()));
    EXPECT_EQ(searched.status, 2);
    EXPECT_NE(searched.err.find("standard input can only be the program asked about"), std::string::npos);
    // A missing path or an unreadable file gives status 1 but does not stop the search: the
    // nearest match was still printed. The missing path is reported before the skipped file,
    // although it came later on the command line.
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.err, "orbelune-cli: " + missing + ": No such file or directory\n" + "orbelune-cli: " + sounds +
                             "/broken.syx: skipped: Sorry, not a valid SysEx file\n");
}

TEST_F(Similar, MeasuresAProgramOfTheOlderProtocolByItsWholeSound) {
    // Protocol 06 lacks only undocumented bytes: none of the sound.
    std::filesystem::create_directories(folder.path() / "older");
    // Has the same cutoff setting as "Darker" in a, so it should lie as far from "Base" as that
    // program does.
    folder.write("older/darker.syx", testing::ofProtocol06(quietProgram(5, "Old Darker", {{39, 51}})));
    const auto found = runCli({"similar", a + ":1", (folder.path() / "older").string()});
    EXPECT_EQ(found.status, 0) << found.err;
    // The first six characters of a row are its distance. If bytes lacking in the older protocol
    // counted as differences, it would be more than 0.0019.
    EXPECT_EQ(found.out.substr(0, 6), "0.0019");
    EXPECT_EQ(runCli({"compare", a + ":2", (folder.path() / "older/darker.syx").string(), "--distance"}).out,
              "0.0000\n");
}

TEST_F(Similar, RefusesWhatIsNotASearch) {
    const struct {
        // "A" and "B" are only placeholders for arguments and are not written by the fixture;
        // these commands are refused for their form, with status 2 and nothing on standard output.
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"similar", "A:1"}, "give the files and folders to search, or --library"},
        {{"similar", "A:1", "B", "--library"}, "search files and folders or the library, not both"},
        {{"similar", "A:1", "B", "--max", "2"}, "--max: must be 0 to 1, not 2"},
        {{"similar", "A:1", "B", "--max", "near"}, "--max: must be a number such as 2.5, not \"near\""},
        {{"similar", "A:1", "B", "--top", "0"}, "--top: must be 1 to 1000000, not 0"},
        {{"similar", "A:0", "B"}, ""},
        {{"compare", "A", "B", "--distance", "--params"}, "--params excludes --distance"},
        {{"library", "similar", "--sound", "12"}, "--sound: must be a sound's 16 hex digits, not 12"},
    };
    for (const auto& c : cases) {
        const auto refused = runCli(c.args);
        EXPECT_EQ(refused.status, 2) << c.args.back();
        EXPECT_TRUE(refused.out.empty());
        EXPECT_NE(refused.err.find(c.error), std::string::npos) << refused.err;
    }
}

TEST_F(Similar, ComparesTheDistanceOfTwoPrograms) {
    // The two programs differ in one switch, and 1 / 105 rounds to 0.0095.
    EXPECT_EQ(runCli({"compare", a + ":1", a + ":3", "--distance"}).out, "0.0095\n");
    // Without N, a file's first program.
    EXPECT_EQ(runCli({"compare", a, b, "--distance"}).out, "0.0000\n");
    // The two programs differ in both settings and the distances add up: 0.2 / 105 + 1 / 105 = 1.2
    // / 105 = 0.011428571428571429.
    const auto json = runCli({"compare", a + ":2", a + ":3", "--distance", "--json"});
    // Each program's place as every command gives one.
    EXPECT_EQ(json.out, "{\"a\": {\"file\": \"" + a + "\", \"position\": 2}, \"b\": {\"file\": \"" + a +
                            "\", \"position\": 3}, \"distance\": 0.011428571428571429}\n");
    const auto beyond = runCli({"compare", a + ":9", b, "--distance"});
    // Position 9 is a possible one, but a holds four programs. That is a failure of the data and
    // not of the command, so the status is 1 and not 2.
    EXPECT_EQ(beyond.status, 1);
}

TEST_F(Similar, SearchesTheLibraryWithoutReadingItsFiles) {
    const std::string db = (folder.path() / "index.sqlite3").string();
    const auto none = runCli({"library", "--library", db, "similar", a + ":1"});
    // Before the first add there is no index to search, and that is an error. An index that exists
    // but holds no programs is a different case, tested at the end.
    EXPECT_EQ(none.status, 1);
    ASSERT_EQ(runCli({"library", "--library", db, "add", sounds}).status, 0);
    const auto inFiles = runCli({"similar", a + ":1", sounds});
    const auto inLibrary = runCli({"library", "--library", db, "similar", a + ":1"});
    EXPECT_EQ(inLibrary.status, 0) << inLibrary.err;
    // Same rows, same order and same places: a search in the library must not be distinguishable
    // from one in the files it was filled from.
    EXPECT_EQ(inLibrary.out, inFiles.out);

    // The file changes after it was added: the library measures what it kept,
    // and still leaves the program at that place out.
    testing::writeFile(a, testing::joined({quietProgram(0, "Base", {{39, 255}}), quietProgram(1, "Changed", {{3, 1}})}));
    const auto kept = runCli({"library", "--library", db, "similar", b, "--top", "2"});
    EXPECT_EQ(kept.out, "0.0000  Base              None     " + a + ":1\n" +  //
                            "0.0000  Base Again        None     " + a + ":4\n");

    // A sound the library holds, by its fingerprint: every copy of it is listed.
    const auto row = runCli({"library", "--library", db, "find", "--json", "Elsewhere"}).out;
    // Takes the fingerprint out of the JSON row: the key with its quotes, colon, space and opening
    // quote is 10 characters long, and the 16 hex digits follow.
    const std::string sound = row.substr(row.find("\"sound\": \"") + 10, 16);
    // A search by fingerprint names a sound and no place, so nothing is left out and "Elsewhere"
    // itself is in the list beside its two copies.
    const auto bySound = runCli({"library", "--library", db, "similar", "--sound", sound, "--max", "0"});
    EXPECT_EQ(bySound.out, "0.0000  Base              None     " + a + ":1\n" +  //
                               "0.0000  Base Again        None     " + a + ":4\n" +  //
                               "0.0000  Elsewhere         Pad      " + b + ":1\n");
    const auto unknown = runCli({"library", "--library", db, "similar", "--sound", "0123456789abcdef"});
    // A fingerprint of the right form that matches nothing gives status 1; one of the wrong length
    // is a usage error with status 2.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "orbelune-cli: the library holds no program of sound 0123456789abcdef\n");
}

// A name byte past ASCII in the file itself (0xE9 for "Café", as an editor
// may write it) is a status byte to the synth: the program is two messages,
// and neither the search nor the library takes it.
TEST_F(Similar, TakesNoProgramWhoseNameHoldsAStatusByte) {
    Bytes cafe_ = quietProgram(4, "Cafe");
    // Data byte 226 is the fourth character of the name. The data is packed in the file, so the
    // byte's place there is the start of the data plus the packed offset that holds its low bits.
    const std::size_t at = model::Program::fromMessage(cafe_).dataStart() + model::packedPlaceOf(226).low;
    // Confirms the computed place before it is overwritten. If the packing or the name's position
    // changed, the test would stop here instead of damaging some other byte.
    ASSERT_EQ(cafe_[at], 'e');
    // Data bytes inside a SysEx message must stay below 0x80. 0xE9 has its top bit set, so a
    // receiver takes it as the start of another message.
    cafe_[at] = 0xE9;
    folder.write("sounds/cafe.syx", cafe_);
    const std::string cafe = sounds + "/cafe.syx";
    const std::string words = "Sorry, the program holds a status byte inside its data, at byte " +
                              std::to_string(at) + " of 291";
    const auto searched = runCli({"similar", a + ":1", cafe});
    EXPECT_EQ(searched.out, "");
    EXPECT_NE(searched.err.find(cafe + ": skipped: " + words), std::string::npos) << searched.err;
    const std::string db = (folder.path() / "index.sqlite3").string();
    const auto added = runCli({"library", "--library", db, "add", cafe});
    EXPECT_NE(added.err.find(cafe + ": not indexed: "), std::string::npos) << added.err;
    // Reads the index back to make sure that the refused program was not stored in part, under a
    // shortened name for example.
    EXPECT_EQ(runCli({"library", "--library", db, "find", "caf"}).out, "0 programs\n");
}

TEST_F(Similar, FindsNothingInAnEmptyLibrary) {
    const std::string db = (folder.path() / "index.sqlite3").string();
    std::filesystem::create_directories(folder.path() / "empty");
    // Adding an empty folder creates an index with no programs in it, so the search below has
    // something to open.
    ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "empty").string()}).status, 0);
    const auto found = runCli({"library", "--library", db, "similar", a, "--json"});
    EXPECT_EQ(found.status, 0) << found.err;
    // An empty result is still a valid JSON array with status 0, so a script can read it without
    // treating this case apart.
    EXPECT_EQ(found.out, "[]\n");
}

}  // namespace
}  // namespace orbelune::cli
