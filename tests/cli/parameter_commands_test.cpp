// SPDX-License-Identifier: MIT
// show, edit and compare --params on a bank of three sounds.
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"
#include "model/bank.h"
#include "model/parameters.h"
#include "support/dumps.h"
#include "support/three_sounds.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Runs show, edit, compare and midi set through runCli and checks the exit status, the printed
// text and the files left behind. The fixture writes a fresh three-program bank into a scratch
// folder for each of its tests, and a command names one program as the bank's path, a colon and a
// position counted from 1. What show and compare print is matched by exact fragments, while files
// made by edit are read back through the model and held against the input byte by byte. The
// refusal tests of edit also check that no output file appears. The midi set test uses no fixture,
// because it works on settings alone.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each search resumes one character after the start of the last match, not after its end, so
// overlapping matches count too: "aa" is found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// One parameter's line, as show prints it.
std::string line(const std::string& name, int number, const std::string& shown) {
    // Four spaces, the name padded to 36, the number right-aligned in 4 and two spaces put the
    // value at column 46. "VCF cutoff" has 10 characters, so 26 spaces follow it, and "39" then
    // gets two more in front. A name longer than 36 would wrap the unsigned subtraction and make
    // append throw.
    std::string text = "    " + name;
    text.append(36 - name.size(), ' ');
    const std::string digits = std::to_string(number);
    // The same unsigned subtraction limits the number to four digits; parameter numbers here have
    // at most three.
    text.append(4 - digits.size(), ' ').append(digits).append("  ").append(shown).append("\n");
    return text;
}

// Choir (Pad), Synth Bass I (Bass) and Snare Drum (Perc), in one bank.
class ParameterCommands : public ::testing::Test {
protected:
    void SetUp() override {
        originalBank = testing::joined({testing::choirRecord(), testing::synthBassRecord(), testing::snareDrumRecord()});
        bank = folder.write("bank.syx", originalBank).string();
    }
    // Only builds a path inside the scratch folder and creates nothing, so it serves both for
    // files a command should write and for files that must not exist.
    std::string out(const std::string& name) const { return (folder.path() / name).string(); }
    // Reads a file back as a bank. The vector counts from 0 while commands count from 1, so index
    // 1 is the program at position 2.
    std::vector<model::Program> programsIn(const std::string& file) const {
        return model::Bank::fromDump(testing::readFile(file)).programs();
    }

    ScratchFolder folder;
    // The bank's bytes as first written, kept so that a test can prove that edit left its input
    // file alone.
    Bytes originalBank;
    std::string bank;
};

TEST_F(ParameterCommands, ShowPrintsEveryParameterBySection) {
    const auto one = runCli({"show", bank + ":1", "--section", "vcf"});
    EXPECT_EQ(one.status, 0) << one.err;
    // rfind with a start of 0 can match only at index 0, so this asks whether the output begins
    // with the text. The name is padded to 16 characters before the two spaces that lead to the
    // category.
    EXPECT_EQ(one.out.rfind(bank + ":1  Choir             Pad\n  VCF\n", 0), 0u) << one.out;
    EXPECT_TRUE(contains(one.out, line("VCF cutoff", 39, "101")));
    EXPECT_TRUE(contains(one.out, line("VCF LFO source", 46, "1 (LFO 2)")));
    // Parameter lines are indented by four spaces and section headings by two, so counting a
    // newline with four spaces counts parameters only. Number 39 and the twelve from 41 to 52 make
    // 13.
    EXPECT_EQ(occurrences(one.out, "\n    "), 13u);  // 39 and 41 to 52
    EXPECT_FALSE(contains(one.out, "LFO 1 rate"));

    const auto all = runCli({"show", bank});
    EXPECT_EQ(all.status, 0);
    // Without a position the whole bank is shown: three programs of 245 parameters each, numbered
    // 0 to 244, give 735 lines.
    EXPECT_EQ(occurrences(all.out, "\n    "), 3u * 245u);
    EXPECT_TRUE(contains(all.out, bank + ":2  Synth Bass I      Bass\n  LFO 1\n" + line("LFO 1 rate", 0, "133")));
    EXPECT_TRUE(contains(all.out, line("Voice mode (polyphony)", 85, "4 (Unison 6)")));
    // A signed amount is stored with 128 as its zero, so 201 reads as 201 - 128 = +73.
    EXPECT_TRUE(contains(all.out, line("Mod matrix 1 amount", 95, "201 (+73)")));
    EXPECT_TRUE(contains(all.out, bank + ":3  Snare Drum        Perc\n"));
    // Sections in the synth's order, the name and category last.
    EXPECT_LT(all.out.find("  LFO 2\n"), all.out.find("  OSC 1\n"));
    EXPECT_LT(all.out.find("  FX 4\n"), all.out.find("  Name\n"));
    EXPECT_LT(all.out.find("  Category\n"), all.out.find("  Undocumented\n"));
}

TEST_F(ParameterCommands, ShowPrintsJsonWithTexts) {
    const auto shown = runCli({"show", "--json", bank + ":2"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // JSON keeps the name at its full 16 characters, trailing spaces included, and wraps the
    // program in an array even when only one was asked for.
    EXPECT_EQ(shown.out.rfind("[\n {\n  \"file\": \"" + bank + "\",\n  \"position\": 2,\n  \"name\": "
                              "\"Synth Bass I    \",\n  \"category\": \"Bass\",\n  \"parameters\": [\n",
                              0),
              0u)
        << shown.out;
    EXPECT_TRUE(contains(shown.out, "{\"number\": 2, \"section\": \"LFO 1\", \"name\": \"LFO 1 waveform\", "
                                    "\"value\": 1, \"text\": \"Triangle\"}"));
    // A parameter without labels still has a text, its number written as a string, so a reader of
    // the JSON finds the same keys on each entry.
    EXPECT_TRUE(contains(shown.out, "{\"number\": 39, \"section\": \"VCF\", \"name\": \"VCF cutoff\", "
                                    "\"value\": 52, \"text\": \"52\"}"));
    EXPECT_EQ(occurrences(shown.out, "{\"number\": "), 245u);
}

TEST_F(ParameterCommands, ShowRefusesWhatIsNotThere) {
    // Status 2 marks a mistake in the command itself, such as a position outside 1 to 128 or an
    // unknown section. Status 1 marks a well-formed command that its files cannot satisfy:
    // position 4 is possible, but this bank stops at 3.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{"show", bank + ":4"}, 1, "there is no program 4 in this bank: it holds 3 programs"},
        // A number no bank holds is a mistake in the command, before anything is read.
        {{"show", bank + ":129"}, 2, "there is no program 129 in any file"},
        {{"show", bank + ":0", bank}, 2, "there is no program 0 in any file: programs go from 1 to 128; see"},
        {{"show", bank, "--section", "Filter"}, 2, "--section"},
        {{"show", out("missing.syx")}, 1, "missing.syx"},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_TRUE(contains(result.err, c.error)) << result.err;
    }
}

TEST_F(ParameterCommands, EditChangesOneProgramAndKeepsEveryOtherBit) {
    // The settings mix the accepted spellings: a parameter by name or by number, labels and names
    // in lower case, a plain value and a signed one. "95=+2" means two above the centre, so 128 +
    // 2 = 130 is stored.
    const auto edited = runCli({"edit", bank, "--position", "2", "--name", "Deep Bass", "--category", "lead", "--set",
                                "VCF cutoff=200", "--set", "lfo 1 waveform=square", "--set", "95=+2", "-o",
                                out("edited.syx")});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(edited.out, "Everything OK!\nProgram edited successfully\n");

    const std::vector<model::Program> before = programsIn(bank);
    const std::vector<model::Program> after = programsIn(out("edited.syx"));
    ASSERT_EQ(after.size(), 3u);
    // The neighbours at positions 1 and 3 must come through equal, since edit writes the whole
    // bank again and not just the changed program.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[1].name(), "Deep Bass       ");
    const Bytes dataBefore = before[1].data();
    const Bytes dataAfter = after[1].data();
    ASSERT_EQ(dataAfter.size(), dataBefore.size());
    for (std::size_t n = 0; n < dataAfter.size(); ++n) {
        // The 16 name bytes are left out here because the new name was already compared as text,
        // padding included.
        if (n >= model::kNameFirstDataByte && n < model::kNameFirstDataByte + model::kNameLength) continue;
        // Only four bytes besides the name may differ: 2 holds Square as 2, 39 holds 200, 95 holds
        // +2 as 130 and 240 holds Lead as 3. Any other byte must equal its value before the edit,
        // which catches a setting that spills into a neighbour.
        const int expected = n == 2 ? 2 : n == 39 ? 200 : n == 95 ? 130 : n == 240 ? 3 : dataBefore[n];
        EXPECT_EQ(dataAfter[n], expected) << "data byte " << n;
    }
    // The header as it was: device, bank and number.
    EXPECT_TRUE(std::equal(before[1].bytes().begin(), before[1].bytes().begin() + 10, after[1].bytes().begin()));
    EXPECT_EQ(testing::readFile(bank), originalBank);
}

TEST_F(ParameterCommands, EditReportsWhatChangedAsJson) {
    // No --position is given, and the report shows that edit then takes position 1. The old and
    // new names are printed even when the name did not change.
    const auto edited =
        runCli({"edit", bank, "--set", "VCF cutoff=120", "--json", "-o", out("edited.syx")});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_TRUE(contains(edited.out, "\"position\": 1,\n \"old_name\": \"Choir           \",\n"
                                     " \"new_name\": \"Choir           \",\n \"changes\": [\n"
                                     "  {\"number\": 39, \"section\": \"VCF\", \"name\": \"VCF cutoff\", "
                                     "\"from\": {\"value\": 101, \"text\": \"101\"}, "
                                     "\"to\": {\"value\": 120, \"text\": \"120\"}}]\n}\n"))
        << edited.out;
    // A name character set as a parameter is in the new name.
    const auto renamed =
        runCli({"edit", bank, "--set", "Name character 1=Z", "--json", "-o", out("renamed.syx")});
    ASSERT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_TRUE(contains(renamed.out, "\"old_name\": \"Choir           \",\n \"new_name\": \"Zhoir           \""))
        << renamed.out;
}

TEST_F(ParameterCommands, EditRefusesBeforeWritingAnything) {
    const struct {
        // Options added to a common command line. Several values sit just past a limit: 256 after
        // 255, 245 after the last parameter 244, waveform 7 after 6 and category 17 after 16.
        std::vector<std::string> options;
        int status;
        std::string error;
    } cases[] = {
        // What is typed wrong is a usage error, said with the help to read.
        {{"--set", "VCF cutof=1"}, 2, "no parameter is called \"VCF cutof\""},
        {{"--set", "VCF cutoff=256"}, 2, "VCF cutoff takes a value from 0 to 255; see 'orbelune-cli edit --help'"},
        {{"--set", "245=1"}, 2, "no parameter is called \"245\""},
        {{"--set", "LFO 1 waveform=7"}, 2, "LFO 1 waveform takes a value from 0 to 6"},
        {{"--set", "LFO 1 waveform=Triangel"}, 2, "\"Triangel\" is not a value of LFO 1 waveform"},
        {{"--set", "VCF cutoff"}, 2, "is not a value of VCF cutoff"},
        {{"--category", "Strings"}, 2, "\"Strings\" is not a value of Category"},
        {{"--category", "17"}, 2, "Category takes a value from 0 to 16"},
        {{"--category", ""}, 2, "--category: must not be empty"},
        {{"-o", ""}, 2, "must not be empty"},
        {{"--name", "A name far too long"}, 1, "a program name has 1 to 16 characters"},
        // A name character set by its number follows the name's rule (DEL is no character of one).
        {{"--set", "Name character 1=127"}, 1, "a program name has 1 to 16 characters"},
        {{"--set", "Name character 16=127"}, 1, "a program name has 1 to 16 characters"},
        {{"--position", "4", "--name", "Fine"}, 1, "there is no program 4"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"edit", bank, "-o", out("never.syx")};
        // The case's options come after the default output path, so the case with an empty "-o"
        // passes that option a second time and is refused for the empty value.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, c.status) << c.error;
        EXPECT_TRUE(contains(result.err, c.error)) << result.err;
        // Usage errors must also begin with the program's name; for status 1 only the message
        // itself is checked.
        if (c.status == 2) {
            EXPECT_EQ(result.err.rfind("orbelune-cli: ", 0), 0u) << result.err;
        }
        // Holds for both kinds of refusal: even a name or position found wrong only after parsing
        // must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists(out("never.syx"))) << c.error;
    }
}

TEST_F(ParameterCommands, EditWithNothingToChangeIsAMistake) {
    const auto result = runCli({"edit", bank, "-o", out("same.syx")});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(contains(result.err, "nothing to change")) << result.err;
    EXPECT_FALSE(std::filesystem::exists(out("same.syx")));
}

TEST_F(ParameterCommands, EditKeepsAnEditBufferAnEditBuffer) {
    const auto buffer = folder.write("buffer.syx", testing::editBuffer("Being Edited")).string();
    ASSERT_EQ(runCli({"edit", buffer, "--category", "Pad", "-o", out("pad.syx")}).status, 0);
    const model::Program edited = model::Program::fromMessage(testing::readFile(out("pad.syx")));
    EXPECT_TRUE(edited.isEditBuffer());
    // An edit buffer has no bank or number in its header, so an equal size shows that the edit did
    // not turn it into a dump for a stored place.
    EXPECT_EQ(edited.bytes().size(), testing::editBuffer("Being Edited").size());
    EXPECT_EQ(model::categoryText(edited), "Pad");
}

TEST_F(ParameterCommands, CompareListsTheParametersThatDiffer) {
    ASSERT_EQ(runCli({"edit", bank, "--position", "2", "--name", "Deep Bass", "--category", "Lead", "--set",
                      "VCF cutoff=200", "--set", "LFO 1 waveform=Square", "--set", "95=+2", "-o", out("b.syx")})
                  .status,
              0);
    const auto text = runCli({"compare", bank, out("b.syx"), "--params"});
    EXPECT_EQ(text.status, 0) << text.err;
    // Differences come in the order of parameter numbers, with signed amounts shown from their
    // centre: stored 128 and 130 read as 0 and +2. The changed name shows in the two name columns,
    // and its characters are not listed one by one.
    EXPECT_TRUE(contains(text.out, "    2  different   Synth Bass I      Deep Bass       \n"
                                   "         LFO 1 waveform: Triangle \u2192 Square\n"
                                   "         VCF cutoff: 52 \u2192 200\n"
                                   "         Mod matrix 1 amount: 0 \u2192 +2\n"
                                   "         Category: Bass \u2192 Lead\n"
                                   "3 positions:"))
        << text.out;
    EXPECT_FALSE(contains(runCli({"compare", bank, out("b.syx")}).out, "VCF cutoff"));

    const auto json = runCli({"compare", bank, out("b.syx"), "--params", "--json"});
    EXPECT_TRUE(contains(json.out, "\"match\": \"different\", \"name_a\": \"Synth Bass I    \", \"name_b\": "
                                   "\"Deep Bass       \", \"parameters\": [{\"number\": 2, \"section\": \"LFO 1\", "
                                   "\"name\": \"LFO 1 waveform\", \"from\": {\"value\": 1, \"text\": \"Triangle\"}, "
                                   "\"to\": {\"value\": 2, \"text\": \"Square\"}}, "))
        << json.out;
    // A change is written alike by compare and by edit: the same keys in the same order.
    const auto edited = runCli({"edit", bank, "--set", "LFO 1 waveform=Square", "--json", "-o", out("square.syx")});
    EXPECT_TRUE(contains(edited.out, "{\"number\": 2, \"section\": \"LFO 1\", \"name\": \"LFO 1 waveform\", "
                                     "\"from\": {\"value\": 1, \"text\": \"Triangle\"}, "
                                     "\"to\": {\"value\": 2, \"text\": \"Square\"}}"))
        << edited.out;
    // Only the second position differs, so one "parameters" key in the whole output shows that the
    // two identical positions carry none.
    EXPECT_EQ(occurrences(json.out, "\"parameters\""), 1u);
}


// A program of the older protocol holds fewer data bytes: what only one of
// the two holds is listed as such, never "different" with nothing under it.
TEST_F(ParameterCommands, CompareListsTheParametersOnlyOneProgramHolds) {
    const Bytes newer = testing::choirRecord();
    Bytes older = newer;
    // Removes the two bytes before the last one. The last byte ends the SysEx message and must
    // stay, or the file would no longer hold a complete dump.
    older.erase(older.end() - 3, older.end() - 1);
    // The version byte has to change along with the length, so that the shorter record is read as
    // one of the older protocol.
    older[model::kProtocolVersionOffset] = 0x06;
    const std::string a = folder.write("newer.syx", newer).string();
    const std::string b = folder.write("older.syx", older).string();
    const auto text = runCli({"compare", a, b, "--params"});
    ASSERT_EQ(text.status, 0) << text.err;
    // The nine spaces on the next line begin a parameter's entry, so the match fails if the
    // program is called different with nothing listed below it.
    EXPECT_TRUE(contains(text.out, "    1  different   Choir             Choir           \n         "))
        << text.out;
    EXPECT_TRUE(contains(text.out, " \u2192 (not in B)\n")) << text.out;
    const auto json = runCli({"compare", a, b, "--params", "--json"});
    EXPECT_TRUE(contains(json.out, "\"to\": null}")) << json.out;
    EXPECT_FALSE(contains(json.out, "\"parameters\": []")) << json.out;
}
// What midi set sends, shown by a dry run: the parameter selected once, a
// value by label, the channel's status byte; and what it refuses, sending
// nothing and needing no port.
TEST(MidiSet, PrintsTheMessagesItWouldSendAndRefusesBeforeSending) {
    ::unsetenv("ORBELUNE_MIDI_PORT");
    // Setting 39 twice in a row shows that the selection is sent once: the second setting carries
    // only the value messages. Category then needs a selection of its own.
    const auto dry = runCli({"midi", "--channel", "3", "set", "VCF cutoff=200", "39=5", "Category=Pad", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    // Channel 3 gives the status byte B0 + 2 = B2. Controllers 63 and 62 select the parameter and
    // 06 and 26 carry its value, each pair being a high and a low part of 7 bits. So 200 = 1 x 128
    // + 72 is sent as 01 and 48 in hex, and parameter 240 = 1 x 128 + 112 as 01 and 70.
    EXPECT_EQ(dry.out,
              "39  VCF cutoff = 200  B2 63 00 B2 62 27 B2 06 01 B2 26 48\n"
              "39  VCF cutoff = 5  B2 06 00 B2 26 05\n"
              "240  Category = 2 (Pad)  B2 63 01 B2 62 70 B2 06 00 B2 26 02\n");
    const auto json = runCli({"midi", "set", "39=5", "--dry-run", "--json"});
    // Without --channel the messages go to channel 1, whose status byte is B0.
    EXPECT_EQ(json.out, "[\n {\"number\": 39, \"name\": \"VCF cutoff\", \"value\": 5, \"text\": \"5\", "
                        "\"messages\": \"B0 63 00 B0 62 27 B0 06 00 B0 26 05\"}\n]\n");

    const struct {
        std::string setting;
        const char* said;
    } refused[] = {
        {"VCF cutoff=256", "takes a value from 0 to 255"},
        {"Nothing=1", "no parameter is called \"Nothing\""},
        {"VCF cutoff", "is not a value of VCF cutoff"},
        {"Name character 1=65", "Name character 1 cannot be set over MIDI"},
        {"241=0", "cannot be set over MIDI"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.setting);
        // Refused before the port is asked for: the usage error, not "needs --port".
        const auto result = runCli({"midi", "set", "39=1", r.setting});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(r.said), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace orbelune::cli
