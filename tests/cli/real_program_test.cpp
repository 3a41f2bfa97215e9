// SPDX-License-Identifier: MIT
// A factory program captured from a synth, read by the parameter table: its
// routes and effects must read as the synth plays them, and their names must
// write the numbers the synth reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "model/program.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Checks the parameter table against one captured edit buffer, in both directions. show must turn
// its stored numbers into the expected names, also when the dump is marked as the older protocol;
// edit must turn names back into numbers and change nothing else; and the library must find the
// program by conditions written with names. The fixture loads the capture for each test and keeps
// its bytes in memory beside a copy in the scratch folder, so tests can alter a copy or compare
// with the original. One table of expected lines serves both show tests.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One parameter's line, as show prints it.
std::string line(const std::string& name, int number, const std::string& shown) {
    // Builds the line with the value at column 46: an indent of 4, the name padded to 36, the
    // number right-aligned in 4 and two spaces. Both subtractions are unsigned, so the name must
    // fit in 36 characters and the number in 4.
    std::string text = "    " + name;
    text.append(36 - name.size(), ' ');
    const std::string digits = std::to_string(number);
    text.append(4 - digits.size(), ' ').append(digits).append("  ").append(shown).append("\n");
    return text;
}

// "Vibro Pad KA" (Pad), the synth's edit buffer as it sent it; the notice of
// its licence is beside it.
Bytes vibroPad() { return testing::readFile(ORBELUNE_TEST_FIXTURES "/Vibro_Pad_KA-edit-buffer.syx"); }

// Gives each test its own copy of the captured program, so that no test sees a file another one
// has written.
class RealProgram : public ::testing::Test {
protected:
    void SetUp() override {
        original = vibroPad();
        // A failed ASSERT in SetUp keeps the test body from running, so a damaged or replaced
        // fixture file is reported here and not as a row of wrong parameter values.
        ASSERT_EQ(original.size(), 289u);
        file = folder.write("vibro.syx", original).string();
    }
    ScratchFolder folder;
    // The capture as read, which stays unchanged: tests copy it before altering a byte and compare
    // edited programs with it.
    Bytes original;
    std::string file;
};

// The five routes and four effects, as show prints them.
const struct {
    const char* name;
    int number;
    // The stored number with its reading in brackets. Amounts are read from a centre of 128, so
    // 131 is +3, 184 is +56 and a stored 0 is -128, not "no modulation".
    const char* shown;
} kShown[] = {
    {"Mod matrix 1 source", 93, "9 (VCF envelope)"},
    {"Mod matrix 1 destination", 94, "64 (Unison detune)"},
    {"Mod matrix 1 amount", 95, "131 (+3)"},
    {"Mod matrix 2 source", 96, "6 (LFO 1)"},
    {"Mod matrix 2 destination", 97, "60 (VCA pan)"},
    {"Mod matrix 2 amount", 98, "134 (+6)"},
    {"Mod matrix 3 source", 99, "12 (Note velocity)"},
    {"Mod matrix 3 destination", 100, "22 (All attacks)"},
    {"Mod matrix 3 amount", 101, "0 (-128)"},
    {"Mod matrix 4 source", 102, "12 (Note velocity)"},
    {"Mod matrix 4 destination", 103, "41 (Env 2 decay)"},
    {"Mod matrix 4 amount", 104, "184 (+56)"},
    {"Mod matrix 5 source", 105, "2 (Mod wheel)"},
    {"Mod matrix 5 destination", 106, "17 (VCF cutoff)"},
    {"Mod matrix 5 amount", 107, "185 (+57)"},
    {"Mod matrix 6 source", 108, "0 (None)"},
    {"Mod matrix 6 destination", 109, "0 (None)"},
    {"FX routing mode", 165, "4 (M-5)"},
    {"FX 1 algorithm", 166, "6 (Reverse)"},
    {"FX 2 algorithm", 179, "14 (3-Tap)"},
    {"FX 3 algorithm", 192, "10 (Chorus)"},
    {"FX 4 algorithm", 205, "17 (Chorus-D)"},
};

// Each line is matched whole, with its name, number and value together, so a right label beside
// the wrong parameter number fails too.
TEST_F(RealProgram, ShowReadsItsRoutesAndEffectsAsTheSynthPlaysThem) {
    const auto shown = runCli({"show", file});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(contains(shown.out, "Vibro Pad KA")) << shown.out;
    for (const auto& c : kShown) {
        EXPECT_TRUE(contains(shown.out, line(c.name, c.number, c.shown))) << c.name << "\n" << shown.out;
    }
}

TEST_F(RealProgram, ReadsTheSameOnEarlierFirmware) {
    // Protocol 06 numbers its routes as 07 does.
    Bytes older = original;
    // Makes sure that byte 7 still holds the protocol version before it is overwritten; otherwise
    // the test could change some other byte and pass without testing the older protocol.
    ASSERT_EQ(older[7], 0x07);
    older[7] = 0x06;
    const std::string olderFile = folder.write("vibro-06.syx", older).string();
    const auto shown = runCli({"show", olderFile});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The data bytes are the same as in the capture, so the same table must hold for both
    // versions.
    for (const auto& c : kShown) {
        EXPECT_TRUE(contains(shown.out, line(c.name, c.number, c.shown))) << c.name << "\n" << shown.out;
    }
}

TEST_F(RealProgram, EditByTheNamesWritesTheNumbersTheSynthReads) {
    const struct {
        // The capture leaves route 6 empty, with source and destination both 0, so each name set
        // there has to produce a visible change. "expression" in lower case shows that labels are
        // matched without regard to case.
        const char* set;
        std::size_t number;
        int written;
    } cases[] = {
        {"Mod matrix 6 source=LFO 1", 108, 6},
        {"Mod matrix 6 source=LFO 2", 108, 7},
        {"Mod matrix 6 source=Unison voice number", 108, 23},
        {"Mod matrix 6 source=expression", 108, 24},
        {"Mod matrix 6 destination=OSC 1 pitch", 109, 10},
        {"Mod matrix 6 destination=VCF cutoff", 109, 17},
        {"Mod matrix 6 destination=FX 4 parameter 2", 109, 115},
        {"Mod matrix 6 destination=FX 1 level", 109, 126},
        {"Mod matrix 6 destination=OSC 1+2 fine", 109, 130},
        {"Mod matrix 6 destination=OSC 2 fine", 109, 132},
        {"FX 1 algorithm=MoodFilter", 166, 8},
        {"FX 1 algorithm=RotarySpeaker", 166, 16},
        {"FX 1 algorithm=Edison", 166, 19},
        {"Control sequencer clock division=19", 118, 19},
    };
    // Numbers the output files, so that each case writes and reads a file of its own.
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const std::string out = (folder.path() / ("edited-" + std::to_string(++made) + ".syx")).string();
        // Each case edits the captured file and not the result of the case before, so changes do
        // not pile up and just one byte may differ.
        const auto edited = runCli({"edit", file, "--set", c.set, "-o", out});
        ASSERT_EQ(edited.status, 0) << edited.err;
        const Bytes written = testing::readFile(out);
        const model::Program before = model::Program::fromMessage(original);
        const model::Program after = model::Program::fromMessage(written);
        // dataByte counts in unpacked data, the numbering that show and --set use, and not in
        // bytes of the file.
        EXPECT_EQ(after.dataByte(c.number), c.written);
        // Goes through the rest of the data to catch an edit that writes the right number but
        // disturbs another parameter.
        for (std::size_t n = 0; n < before.data().size(); ++n) {
            if (n != c.number) {
                EXPECT_EQ(after.dataByte(n), before.dataByte(n)) << "data byte " << n;
            }
        }
    }
    // Twenty divisions and no more.
    const auto refused = runCli({"edit", file, "--set", "Control sequencer clock division=20", "-o",
                                 (folder.path() / "refused.syx").string()});
    // 19 was accepted above and 20 is the first value past the range, which makes it a usage error
    // with status 2.
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(contains(refused.err, "Control sequencer clock division takes a value from 0 to 19")) << refused.err;
}

TEST_F(RealProgram, LibraryFindsItsRoutesByTheirNames) {
    // The library keeps numbers: a name in a condition is read when the search is made.
    std::filesystem::create_directories(folder.path() / "sounds");
    folder.write("sounds/vibro.syx", original);
    const std::string db = (folder.path() / "index.sqlite3").string();
    // The index must be filled first: find searches what add has stored there.
    ASSERT_EQ(runCli({"library", "--library", db, "add", (folder.path() / "sounds").string()}).status, 0);
    const struct {
        // Conditions for one search, each passed with its own --where. The last two cases name
        // valid labels that this program does not use: its second route has source 6 (LFO 1) and
        // destination 60 (VCA pan).
        std::vector<std::string> where;
        bool found;
    } cases[] = {
        {{"Mod matrix 2 source = LFO 1", "Mod matrix 2 destination = VCA pan"}, true},
        {{"Mod matrix 3 source = Note velocity", "Mod matrix 3 destination = All attacks"}, true},
        {{"FX 3 algorithm = Chorus", "FX 4 algorithm = Chorus-D"}, true},
        {{"Mod matrix 2 source = Expression"}, false},
        {{"Mod matrix 2 destination = VCA active voices"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where.front());
        std::vector<std::string> args{"library", "--library", db, "find"};
        for (const std::string& where : c.where) {
            args.push_back("--where");
            args.push_back(where);
        }
        const auto result = runCli(args);
        // A search without a match also ends with status 0, so the status is required in both
        // kinds of case and only the output tells them apart.
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(contains(result.out, "Vibro Pad KA"), c.found) << result.out;
    }
}

}  // namespace
}  // namespace orbelune::cli
