// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::runCli;
using testing::ScratchFolder;

// A library where a hidden sound would show in every kind of search: Warm
// Pad in two places (a duplicate), a hidden Twin sharing its name with
// another sound, and a program near Warm Pad's sound outside the library.
struct HiddenSounds : ::testing::Test {
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        bank = folder.write("sounds/bank.syx",
                            testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                             testing::programOfSettings(1, "Cold Lead", {{39, 200}}),
                                             testing::programOfSettings(2, "Twin", {{39, 60}})}))
                   .string();
        folder.write("sounds/copy.syx", testing::programOfSettings(5, "Warm Pad", {{39, 10}}));
        folder.write("sounds/twin.syx", testing::programOfSettings(6, "Twin", {{39, 61}}));
        probe = folder.write("probe.syx", testing::programOfSettings(7, "Probe", {{39, 11}})).string();
        db = (folder.path() / "index.sqlite3").string();
        ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "sounds").string()}).status, 0);
        ASSERT_EQ(runCli({"library", "--library", db, "mark", bank + ":1", "--hide"}).status, 0);
        ASSERT_EQ(runCli({"library", "--library", db, "mark", bank + ":3", "--hide"}).status, 0);
        const auto lead = runCli({"library", "--library", db, "mark", bank + ":2"});
        ASSERT_EQ(lead.status, 0) << lead.err;
        coldLead = lead.out.substr(11, 16);
    }
    ScratchFolder folder;
    std::string bank;
    std::string probe;
    std::string db;
    std::string coldLead;
};

// Each command that searches the library leaves the hidden sounds out, and
// shows them with --hidden; the name looked for is that of a hidden sound.
TEST_F(HiddenSounds, AreLeftOutOfEverySearchUnlessAskedFor) {
    const struct {
        std::vector<std::string> words;
        std::string hidden;
    } cases[] = {
        {{"library", "--library", db, "find", "warm"}, "Warm Pad"},
        {{"library", "--library", db, "find", "--sound", bank + ":1"}, "Warm Pad"},
        {{"library", "--library", db, "dupes"}, "Warm Pad"},
        {{"library", "--library", db, "names"}, "Twin"},
        {{"library", "--library", db, "similar", probe}, "Warm Pad"},
        {{"library", "--library", db, "similar", "--sound", coldLead, "--top", "5"}, "Warm Pad"},
        {{"library", "--library", db, "--json", "similar", probe}, "Warm Pad"},
        {{"similar", probe, "--library"}, "Warm Pad"},
    };
    // similar --library searches the default library.
    ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    std::filesystem::create_directories(folder.path() / "orbelune");
    std::filesystem::copy_file(db, folder.path() / "orbelune" / "library.sqlite3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[c.words.size() > 4 ? 3 : 0] + " " + c.words.back());
        const auto without = runCli(c.words);
        EXPECT_EQ(without.status, 0) << without.err;
        EXPECT_EQ(without.out.find(c.hidden), std::string::npos) << without.out;
        std::vector<std::string> asked = c.words;
        asked.push_back("--hidden");
        const auto with = runCli(asked);
        EXPECT_EQ(with.status, 0) << with.err;
        EXPECT_NE(with.out.find(c.hidden), std::string::npos) << with.out;
    }
    ::unsetenv("XDG_DATA_HOME");
    // Hidden sounds are the library's: among files, --hidden is a mistake.
    EXPECT_EQ(runCli({"similar", probe, (folder.path() / "sounds").string(), "--hidden"}).status, 2);
}

// The sounds a search leaves out are out of what it counts too: a name that
// only a hidden sound shares with another is no shared name.
TEST_F(HiddenSounds, AreNotCountedInWhatASearchGroups) {
    EXPECT_EQ(runCli({"library", "--library", db, "names"}).out, "");
    EXPECT_EQ(runCli({"library", "--library", db, "--json", "dupes"}).out, "[]\n");
    const auto every = runCli({"library", "--library", db, "names", "--hidden"});
    EXPECT_EQ(every.out.substr(0, 19), "\"Twin\", 2 places:\n ") << every.out;
}

}  // namespace
}  // namespace orbelune::cli
