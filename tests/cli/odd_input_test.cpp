// SPDX-License-Identifier: MIT
// What a new user types by mistake: no number, path or combination ends the
// command any other way than with a message and its exit status.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_runner.h"
#include "model/dump_layout.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// 23 digits, where the largest unsigned 64-bit number, 18446744073709551615, has 20: no built-in
// integer of that width holds it. It stays text so that the command does the reading.
const std::string kHuge = "99999999999999999999999";

// Each line runs through runCli and must end with the status beside it, some words on standard
// error and no output file. The checks are EXPECT, not ASSERT: an ASSERT would return at the first
// failure, skip the unsetenv calls at the end and leave the JACK settings to later tests in the
// same process.
TEST(OddInput, NoNumberAborts) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(3)).string();
    const auto program = folder.write("p.syx", testing::programRecord()).string();
    const auto out = (folder.path() / "out.syx").string();
    // No MIDI system is reached: every line below is refused before, or by
    // a MIDI system this machine may not have.
    ::setenv("ORBELUNE_MIDI_API", "jack", 1);
    ::setenv("JACK_DEFAULT_SERVER", "orbelune-no-such-server", 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    // Status 2 goes with every line but one: a huge --port ends with 1. The two last values are
    // awkward for a range check on a floating-point number: nan compares false with both bounds,
    // and 1e999 is beyond the largest double, about 1.8e308. Positions count from 1, so ":0" is
    // refused like a number too large.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"program", program, "-o", out, "--bank", "A", "--number", kHuge}, 2},
        {{"program", program, "-o", out, "--bank", "A", "--number", "1", "--channel", kHuge}, 2},
        {{"extract", bank, "--position", kHuge, "-o", out}, 2},
        {{"extract", bank, "--position", "-1", "-o", out}, 2},
        {{"rename", bank, "--position", kHuge, "--name", "X", "-o", out}, 2},
        {{"library", "--library", (folder.path() / "l.sqlite3").string(), "find", "--sound", bank + ":" + kHuge}, 2},
        {{"library", "--library", (folder.path() / "l.sqlite3").string(), "find", "--sound", bank + ":0"}, 2},
        {{"midi", "--port", kHuge, "identify"}, 1},
        {{"midi", "--channel", kHuge, "--port", "0", "identify"}, 2},
        {{"midi", "--timeout", kHuge, "--port", "0", "identify"}, 2},
        {{"midi", "--port", "0", "receive", "--program", "A", kHuge, "-o", out}, 2},
        {{"midi", "--port", "0", "receive", "--bank", "A", "--first", kHuge, "-o", out}, 2},
        {{"midi", "--port", "0", "send", bank, "--interval", kHuge}, 2},
        {{"midi", "--port", "0", "capture", "--seconds", "nan", "-o", out}, 2},
        {{"midi", "--port", "0", "capture", "--seconds", "1e999", "-o", out}, 2},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        std::string line;
        for (const auto& arg : c.args) line += arg + " ";
        EXPECT_EQ(result.status, c.status) << line << "\n" << result.err;
        EXPECT_FALSE(result.err.empty()) << line;
        // All cases share one output path and none may create it, so a file left by one case fails
        // the cases after it too; the first failing line is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(out)) << line;
    }
    ::unsetenv("ORBELUNE_MIDI_API");
    ::unsetenv("JACK_DEFAULT_SERVER");
    ::unsetenv("JACK_NO_START_SERVER");
}

// The variable is unset first because a port named in the developer's own environment would
// satisfy the commands, and they would go on to real MIDI output.
TEST(OddInput, NothingGoesToAPortNobodyNamed) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(2)).string();
    ::unsetenv("ORBELUNE_MIDI_PORT");
    // The first element spells out its type because a nested braced list gives the compiler
    // nothing to deduce the list's element type from; the others then convert to it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"midi", "identify"}, {"midi", "send", bank},
          {"midi", "receive", "--edit-buffer", "-o", "x.syx"}, {"midi", "capture", "-o", "x.syx"},
          {"midi", "set", "39=1"}, {"midi", "play", bank}}) {
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 2) << args[1];
        EXPECT_NE(result.err.find("needs --port, or ORBELUNE_MIDI_PORT"), std::string::npos) << result.err;
    }
    // A dry run sends nothing, and needs no port.
    EXPECT_EQ(runCli({"midi", "send", bank, "--dry-run"}).status, 0);
}

// The server name matches nothing running, and JACK_NO_START_SERVER keeps the JACK client from
// starting a server itself, so the outcome does not hang on the machine. The API is chosen by
// option here, not by ORBELUNE_MIDI_API as in the test of huge numbers.
TEST(OddInput, NoJackServerIsSaidSo) {
    ::setenv("JACK_DEFAULT_SERVER", "orbelune-no-such-server", 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    const auto result = runCli({"midi", "--api", "jack", "ports"});
    ::unsetenv("JACK_DEFAULT_SERVER");
    ::unsetenv("JACK_NO_START_SERVER");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "orbelune-cli: no JACK server runs: start one (jackd, or PipeWire's JACK) and try again\n");
}

TEST(OddInput, AReportNeverFollowsADumpOnStandardOutput) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(2);
    const auto source = folder.write("bank.syx", bank).string();
    const auto result = runCli({"rename", source, "--position", "2", "--name", "Lead", "-o", "-", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Sizes are compared, not bytes, since the rename alters the second record. A single character
    // of the report mixed into the dump would make the output longer.
    EXPECT_EQ(result.out.size(), bank.size());
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the report opens the error output.
    EXPECT_EQ(result.err.rfind("{\"source\": ", 0), 0u) << result.err;
}

TEST(OddInput, ADryRunRefusesWhatTheRunWouldRefuse) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(2)).string();
    const auto program = folder.write("p.syx", testing::programRecord()).string();
    const auto missing = (folder.path() / "missing").string();
    // The real run goes first: had it made the missing folder, the dry run after it would find the
    // folder there and no longer be refused.
    for (const bool dry : {false, true}) {
        std::vector<std::string> split{"split", bank, "-d", missing};
        std::vector<std::string> create{"create", program, "--bank", "A", "-o", program};
        if (dry) {
            split.push_back("--dry-run");
            create.push_back("--dry-run");
        }
        const auto splitResult = runCli(split);
        EXPECT_EQ(splitResult.status, 1) << dry;
        EXPECT_NE(splitResult.err.find("No such file or directory"), std::string::npos) << splitResult.err;
        const auto createResult = runCli(create);
        EXPECT_EQ(createResult.status, 1) << dry;
        EXPECT_TRUE(createResult.out.empty()) << dry;
    }
    // create was given its own source as the output, so the source must still hold its first bytes
    // after both passes.
    EXPECT_EQ(testing::readFile(program), testing::programRecord());
}

// The bad file stands first in one run and second in the other; the whole message is compared, so
// naming the wrong file, or both, fails.
TEST(OddInput, ARefusalAmongTwoFilesNamesItsFile) {
    ScratchFolder folder;
    const auto good = folder.write("good.syx", testing::programRecord()).string();
    const auto text = folder.write("notes.syx", Bytes(40, 'a')).string();
    const auto first = runCli({"compare", text, good});
    const auto second = runCli({"compare", good, text});
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(first.err, text + ": Error: Sorry, not a valid SysEx file\n");
    EXPECT_EQ(second.err, text + ": Error: Sorry, not a valid SysEx file\n");
}

// edit and arrange name the file they refuse, and say the words whole.
TEST(OddInput, EditAndArrangeNameTheFileTheyRefuse) {
    ScratchFolder folder;
    // Each source fails for a different reason, and the words are the part of the message that
    // tells the reasons apart.
    const struct {
        const char* file;
        Bytes bytes;
        const char* words;
    } sources[] = {
        {"empty.syx", {}, "too short"},
        {"foreign.syx", Bytes(400, 'a'), "not a valid SysEx file"},
        {"long.syx", testing::wholeDumpsOr(129 * model::kRecordSize), "far more SysEx messages"},
    };
    const std::string out = (folder.path() / "out.syx").string();
    for (const auto& c : sources) {
        const std::string source = folder.write(c.file, c.bytes).string();
        for (const std::vector<std::string>& words : {std::vector<std::string>{"edit", source, "--name", "X", "-o", out},
                                                      std::vector<std::string>{"arrange", source, "--clear", "1", "-o", out}}) {
            const auto result = runCli(words);
            EXPECT_EQ(result.status, 1) << words[0] << " " << c.file;
            EXPECT_EQ(result.err.rfind(source + ": ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(c.words), std::string::npos) << result.err;
        }
    }
    const std::string bank = folder.write("bank.syx", testing::bankOfRecords(2)).string();
    for (const std::vector<std::string>& words : {std::vector<std::string>{"edit", bank, "--name", "X", "-o", bank},
                                                  std::vector<std::string>{"arrange", bank, "--clear", "1", "-o", bank}}) {
        const auto same = runCli(words);
        EXPECT_EQ(same.err, bank + ": Error: You cannot overwrite the same file. Please, choose a different save file\n")
            << words[0];
    }
    // The words whole: a sentence's end, one of a thing, a range as typed.
    Bytes older = testing::programRecord();
    // Takes out the two bytes before the last and keeps the last, so the message still has its end
    // byte but is two data bytes short.
    older.erase(older.end() - 3, older.end() - 1);
    const auto shortData = runCli({"edit", folder.write("older.syx", older).string(), "--set", "244=1", "-o", out});
    EXPECT_NE(shortData.err.find("older firmware. Nothing was changed."), std::string::npos) << shortData.err;
    const std::string one = folder.write("one.syx", testing::programRecord()).string();
    EXPECT_NE(runCli({"compare", one, one}).out.find("1 position: 1 same"), std::string::npos);
    // 0.05 is below the lower bound of 0.1, and the message must repeat it as typed, not rounded
    // or padded with zeros.
    const auto seconds = runCli({"midi", "capture", "--seconds", "0.05", "-o", out});
    EXPECT_EQ(seconds.status, 2);
    EXPECT_NE(seconds.err.find("must be 0.1 to 3600, not 0.05"), std::string::npos) << seconds.err;
}

// The third character of "Brass Set 1" becomes a zero byte, which reading drops instead of ending
// the name there. Names are 16 characters padded with spaces, so 15 remain: the 10 of "Brss Set 1"
// and 5 spaces. Three commands must report that same text.
TEST(OddInput, ANameIsReadOneWayEverywhere) {
    ScratchFolder folder;
    Bytes record = testing::programRecord(0, 0, 0, "Brass Set 1");
    record[model::kNamePositions[2]] = 0x00;
    const auto file = folder.write("nul.syx", record).string();
    // An identical second file, so that dupes has a pair to report and prints the name.
    const auto copy = folder.write("copy.syx", record).string();
    const auto info = runCli({"info", "--json", file});
    const auto dupes = runCli({"dupes", "--json", file, copy});
    const auto renamed = runCli({"rename", file, "--name", "New", "-o", (folder.path() / "r.syx").string(), "--json"});
    const std::string name = "\"Brss Set 1     \"";
    EXPECT_NE(info.out.find(name), std::string::npos) << info.out;
    EXPECT_NE(dupes.out.find(name), std::string::npos) << dupes.out;
    EXPECT_NE(renamed.out.find("\"old_name\": " + name), std::string::npos) << renamed.out;
}

}  // namespace
}  // namespace orbelune::cli
