// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "cli_runner.h"
#include "export/json_reader.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::runCli;
using testing::ScratchFolder;

// A library of one bank, Warm Pad and Cold Lead, both marked, and a set of
// both and of a sound no file holds.
struct LibraryReports : ::testing::Test {
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        bank = folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                                testing::programOfSettings(1, "Cold Lead", {{39, 200}})}))
                   .string();
        lost = folder.write("lost.syx", testing::programOfSettings(5, "Lost One", {{39, 99}})).string();
        db = (folder.path() / "index.sqlite3").string();
        ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "sounds").string()}).status, 0);
        for (const char* place : {":1", ":2"}) {
            ASSERT_EQ(runCli({"library", "--library", db, "mark", bank + place, "--favourite"}).status, 0);
        }
        ASSERT_EQ(runCli({"library", "--library", db, "set", "Gig", "--add", bank + ":2", lost, bank + ":1"}).status, 0);
        // The sound as the list prints it, at the end of its line.
        const auto listed = runCli({"library", "--library", db, "set", "Gig", "--list"});
        const std::size_t end = listed.out.find('\n', listed.out.find("\n2  ") + 1);
        lostSound = listed.out.substr(end - 16, 16);
    }
    ScratchFolder folder;
    std::string bank;
    std::string lost;
    std::string db;
    std::string lostSound;
};

// Each action of the library that writes or changes something reports it in
// JSON when asked, one object a script reads, and no words beside it.
TEST_F(LibraryReports, SayWhatTheyWroteInJsonWhenAsked) {
    const std::string marks = (folder.path() / "marks.json").string();
    const std::string gig = (folder.path() / "gig.syx").string();
    const struct {
        std::vector<std::string> words;
        std::string json;
    } cases[] = {
        {{"marks", "--export", marks},
         "{\"destination\": \"" + marks + "\", \"bytes\": 457, \"sounds\": 2, \"sets\": 1}\n"},
        {{"marks", "--import", marks},
         "{\"source\": \"" + marks + "\", \"sounds\": 2, \"sets\": 1, \"imported_sets\": [{\"set\": \"Gig\", "
         "\"kept_as\": \"Gig\", \"how\": \"there already\"}]}\n"},
        {{"set", "Gig", "--bank", "C", "-o", gig},
         "{\"destination\": \"" + gig + "\", \"bytes\": 582, \"missing\": [{\"position\": 2, \"name\": \"Lost One  "
         "      \", \"sound\": \"" + lostSound + "\"}]}\n"},
        {{"set", "Gig", "--delete"}, "{\"deleted\": {\"set\": \"Gig\", \"sounds\": 3}}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words[1]);
        std::vector<std::string> words{"library", "--library", db, "--json"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const auto result = runCli(words);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.json);
        EXPECT_TRUE(exporting::readJson(result.out)) << result.out;
    }
    EXPECT_EQ(testing::readFile(marks).size(), 457u);
    EXPECT_EQ(runCli({"library", "--library", db, "sets"}).out, "");
}

// Every action of the library, as its help lists them, prints one JSON
// value with --json and nothing else: a table of each way it is asked, from
// which an action added later is missing until it is given its cases.
TEST_F(LibraryReports, EveryActionPrintsJsonWhenAsked) {
    const std::string sounds = (folder.path() / "sounds").string();
    const std::string marks = (folder.path() / "marks.json").string();
    const std::map<std::string, std::vector<std::vector<std::string>>> cases = {
        {"add", {{"add", sounds}}},
        {"remove", {{"remove", lost}}},
        {"prune", {{"prune"}}},
        {"find", {{"find", "pad"}, {"find", "--sound", bank}, {"find", "--category", "None", "--hidden"}}},
        {"similar", {{"similar", bank}, {"similar", lost, "--hidden"}}},
        {"mark", {{"mark", bank}, {"mark", bank + ":2", "--tag", "Warm"}}},
        {"tags", {{"tags"}}},
        {"set",
         {{"set", "Gig", "--list"}, {"set", "Gig", "--move", "1:2"}, {"set", "Gig", "--remove", "1"},
          {"set", "Gig", "--add", bank}, {"set", "Gig", "--bank", "B", "-o", (folder.path() / "b.syx").string()},
          {"set", "Gig", "--delete"}}},
        {"sets", {{"sets"}}},
        {"marks", {{"marks", "--export", marks}, {"marks", "--import", marks}}},
        {"dupes", {{"dupes"}, {"dupes", "--hidden"}}},
        {"names", {{"names"}, {"names", "--hidden"}}},
        {"stats", {{"stats"}}},
        {"check", {{"check"}, {"check", "--full"}, {"check", "--repair"}}},
    };
    const auto help = runCli({"library", "--help"});
    const std::size_t listed = help.out.find("Subcommands:\n");
    ASSERT_NE(listed, std::string::npos) << help.out;
    std::istringstream lines(help.out.substr(listed + 13));
    std::size_t actions = 0;
    for (std::string line; std::getline(lines, line) && line.starts_with("  ");) {
        const std::string action = line.substr(2, line.find(' ', 2) - 2);
        ++actions;
        const auto asked = cases.find(action);
        if (asked == cases.end()) {
            ADD_FAILURE() << "library " << action << " has no case here";
            continue;
        }
        for (const std::vector<std::string>& words : asked->second) {
            SCOPED_TRACE(words.front() + " " + words.back());
            std::vector<std::string> all{"library", "--library", db, "--json"};
            all.insert(all.end(), words.begin(), words.end());
            const auto result = runCli(all);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(exporting::readJson(result.out)) << result.out;
        }
    }
    EXPECT_EQ(actions, cases.size());
}

// Where the file itself goes to standard output, the report goes to
// standard error, where it cannot be read as part of the file.
TEST_F(LibraryReports, SayItOnStandardErrorWhenTheFileGoesToStandardOutput) {
    const auto exported = runCli({"library", "--library", db, "--json", "marks", "--export", "-"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(exporting::readJson(exported.out)) << exported.out;
    EXPECT_EQ(exported.err, "{\"destination\": \"-\", \"bytes\": 457, \"sounds\": 2, \"sets\": 1}\n");
    const auto imported = runCli({"library", "--library", db, "--json", "marks", "--import", "-"}, exported.out);
    EXPECT_EQ(imported.out, "{\"source\": \"-\", \"sounds\": 2, \"sets\": 1, \"imported_sets\": [{\"set\": \"Gig\", "
                            "\"kept_as\": \"Gig\", \"how\": \"there already\"}]}\n");
    const auto banked = runCli({"library", "--library", db, "--json", "set", "Gig", "--bank", "A", "-o", "-"});
    EXPECT_EQ(banked.out.size(), 582u);
    EXPECT_TRUE(banked.err.ends_with("{\"destination\": \"-\", \"bytes\": 582, \"missing\": [{\"position\": 2, "
                                     "\"name\": \"Lost One        \", \"sound\": \"" + lostSound + "\"}]}\n"))
        << banked.err;
}

}  // namespace
}  // namespace orbelune::cli
