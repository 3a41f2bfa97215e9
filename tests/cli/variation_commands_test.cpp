// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "model/program.h"
#include "model/sound_distance.h"
#include "model/sound_variations.h"
#include "sysex/bank_reading.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// Runs mutate and blend on a small bank written to a scratch folder and checks the dumps and
// reports they produce. The fixture supplies two programs with known settings, each command writes
// to a path made by out(), and programsIn reads the result back as programs. Expected sounds are
// recomputed through the model functions or worked out by hand from the settings. Sounds are
// compared through soundBytesOf, since the programs written get names of their own.
std::vector<model::Program> programsIn(const std::filesystem::path& file) {
    const Bytes bytes = testing::readFile(file);
    return model::Bank::fromDump(bytes).programs();
}

// The settings are pairs of data byte and value, far enough apart for blends to give distinct
// numbers: byte 39 is 120 against 20, byte 41 is 60 against 200. googletest builds a new fixture
// for each test, so files written by one test are not seen by another.
struct Variations : ::testing::Test {
    Variations() {
        bank = folder.write("bank.syx", testing::joined({testing::programOfSettings(0, "Brass Set 1", {{39, 120}, {41, 60}}),
                                                         testing::programOfSettings(1, "Warm Pad", {{39, 20}, {41, 200}, {2, 3}})}))
                   .string();
    }
    // Only forms the path; the file exists once a command has written it.
    std::string out(const char* name) const { return (folder.path() / name).string(); }
    ScratchFolder folder;
    std::string bank;
};

// K variations as a bank, named from the source, made again by their seed,
// variation K the one of seed + K - 1; one alone as a program file; a seed
// chosen and said when none is given, which makes them again.
TEST_F(Variations, MutateMakesVariationsNamedFromTheSourceAgainForTheirSeed) {
    const auto made = runCli({"mutate", bank + ":2", "--amount", "30", "--seed", "7", "--count", "3", "-o", out("v.syx")});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<model::Program> variations = programsIn(out("v.syx"));
    ASSERT_EQ(variations.size(), 3u);
    // ":2" on the command line is index 1 here.
    const model::Program source = programsIn(bank)[1];
    for (std::size_t k = 0; k < 3; ++k) {
        // Names fill 16 characters: "Warm Pad ~1" has 11 and gets 5 spaces.
        EXPECT_EQ(variations[k].name(), model::variationName(source.name(), k + 1) + std::string(16 - model::variationName(source.name(), k + 1).size(), ' '));
        EXPECT_EQ(variations[k].number(), k);
        // The model takes the amount in hundredths of a percent, so 30 becomes 3000. The seeds are
        // 7, 8 and 9.
        model::Program expected = model::mutated(source, {3000}, {}, 7 + k);
        EXPECT_EQ(model::soundBytesOf(variations[k]), model::soundBytesOf(expected)) << k;
    }
    // Without this, a mutate that only copied its source could go unnoticed if the model function
    // did the same.
    EXPECT_NE(model::soundBytesOf(variations[0]), model::soundBytesOf(source));

    const auto alone = runCli({"mutate", bank + ":2", "--amount", "30", "--seed", "8", "-o", out("one.syx")});
    ASSERT_EQ(alone.status, 0) << alone.err;
    // One record exactly.
    EXPECT_EQ(testing::readFile(out("one.syx")).size(), 291u);
    // Seed 8 alone must equal the second of the run that began at 7, so a variation can be made
    // again without its neighbours.
    EXPECT_EQ(model::soundBytesOf(programsIn(out("one.syx"))[0]), model::soundBytesOf(variations[1]));

    const auto unseeded = runCli({"mutate", bank, "--amount", "50", "-o", out("any.syx")});
    ASSERT_EQ(unseeded.status, 0) << unseeded.err;
    const std::size_t at = unseeded.err.find("seed ");
    ASSERT_NE(at, std::string::npos) << unseeded.err;
    // Takes the word after "seed ", which is 5 characters long, up to the next space: "seed 42 "
    // gives "42".
    const std::string seed = unseeded.err.substr(at + 5, unseeded.err.find(' ', at + 5) - at - 5);
    ASSERT_EQ(runCli({"mutate", bank, "--amount", "50", "--seed", seed, "-o", out("again.syx")}).status, 0);
    // Whole files are compared, so names and numbers must repeat as well as sounds.
    EXPECT_EQ(testing::readFile(out("again.syx")), testing::readFile(out("any.syx")));
}

// The full amount and 20 variations give each locked value many chances to move. One lock names a
// whole section, the other a single parameter.
TEST_F(Variations, MutateKeepsWhatIsLocked) {
    ASSERT_EQ(runCli({"mutate", bank, "--amount", "100", "--seed", "3", "--count", "20", "--lock", "VCF", "--lock",
                      "LFO 1 waveform", "-o", out("locked.syx")})
                  .status,
              0);
    const model::Program source = programsIn(bank)[0];
    std::size_t changed = 0;
    for (const model::Program& variation : programsIn(out("locked.syx"))) {
        EXPECT_EQ(variation.dataByte(39), source.dataByte(39));  // VCF cutoff
        EXPECT_EQ(variation.dataByte(41), source.dataByte(41));  // VCF resonance
        EXPECT_EQ(variation.dataByte(2), source.dataByte(2));
        // The comparison adds 1 for each variation that differs from its source.
        changed += model::soundBytesOf(variation) != model::soundBytesOf(source);
    }
    // All 20 must differ somewhere, or the locked bytes could have held simply because nothing was
    // changed.
    EXPECT_EQ(changed, 20u);
}

TEST_F(Variations, BlendGoesFromOneSoundToTheOther) {
    // Three steps lie at 0, 0.5 and 1, so the ends are the two sources themselves.
    ASSERT_EQ(runCli({"blend", bank + ":1", bank + ":2", "--steps", "3", "-o", out("steps.syx")}).status, 0);
    const std::vector<model::Program> steps = programsIn(out("steps.syx"));
    const std::vector<model::Program> sources = programsIn(bank);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(model::soundBytesOf(steps[0]), model::soundBytesOf(sources[0]));
    EXPECT_EQ(model::soundBytesOf(steps[2]), model::soundBytesOf(sources[1]));
    // Halfway, 120 - 100 × 0.5 = 70 and 60 + 140 × 0.5 = 130.
    EXPECT_EQ(steps[1].dataByte(39), 70);   // from 120 to 20
    EXPECT_EQ(steps[1].dataByte(41), 130);  // from 60 to 200
    // Named as variations are, so that the steps are told apart.
    EXPECT_EQ(steps[0].name(), "Brass Set 1 ~1  ");
    EXPECT_EQ(steps[1].name(), "Brass Set 1 ~2  ");
    EXPECT_EQ(steps[2].name(), "Brass Set 1 ~3  ");

    ASSERT_EQ(runCli({"blend", bank + ":1", bank + ":2", "--at", "0.25", "--lock", "41", "-o", out("one.syx")}).status, 0);
    const model::Program one = programsIn(out("one.syx"))[0];
    // A quarter of the way, 120 - 100 × 0.25 = 95.
    EXPECT_EQ(one.dataByte(39), 95);
    // A lock may be given as a data byte number, and a locked byte keeps the first sound's value:
    // unlocked it would be 60 + 140 × 0.25 = 95.
    EXPECT_EQ(one.dataByte(41), 60);
}

// What was written, from what and by which seed: each program's place as
// every command gives one, each variation's own seed, each blend's point.
TEST_F(Variations, SayWhatTheyWroteAsJson) {
    const std::string v = out("v.syx");
    const auto mutated = runCli({"mutate", bank + ":2", "--amount", "30", "--seed", "7", "--count", "2", "-o", v, "--json"});
    ASSERT_EQ(mutated.status, 0) << mutated.err;
    // The report is compared whole, layout included. The top-level seed is the one given; each
    // program adds its index to it, hence 7 and 8.
    EXPECT_EQ(mutated.out, "{\"source\": {\"file\": \"" + bank + "\", \"position\": 2, \"name\": \"Warm Pad        \"}, "
                           "\"destination\": \"" + v + "\", \"seed\": 7, \"programs\": [\n"
                           "  {\"file\": \"" + v + "\", \"position\": 1, \"name\": \"Warm Pad ~1     \", \"seed\": 7},\n"
                           "  {\"file\": \"" + v + "\", \"position\": 2, \"name\": \"Warm Pad ~2     \", \"seed\": 8}]}\n");
    EXPECT_EQ(mutated.err, "");
    // A seed drawn is in the report, and not said again.
    const auto drawn = runCli({"mutate", bank, "--amount", "30", "-o", v, "--json"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // The value changes from run to run, so only its presence can be checked.
    EXPECT_NE(drawn.out.find("\"seed\": "), std::string::npos) << drawn.out;
    EXPECT_EQ(drawn.err, "");

    const Bytes dump = testing::readFile(bank);
    // The second sound is read from the piped copy of the bank, so its file is reported as "-".
    const auto blended = runCli({"blend", bank + ":1", "-:2", "--steps", "3", "-o", v, "--json"},
                                std::string(dump.begin(), dump.end()));
    ASSERT_EQ(blended.status, 0) << blended.err;
    EXPECT_EQ(blended.out, "{\"a\": {\"file\": \"" + bank + "\", \"position\": 1, \"name\": \"Brass Set 1     \"}, "
                           "\"b\": {\"file\": \"-\", \"position\": 2, \"name\": \"Warm Pad        \"}, "
                           "\"destination\": \"" + v + "\", \"programs\": [\n"
                           "  {\"file\": \"" + v + "\", \"position\": 1, \"name\": \"Brass Set 1 ~1  \", \"at\": 0},\n"
                           "  {\"file\": \"" + v + "\", \"position\": 2, \"name\": \"Brass Set 1 ~2  \", \"at\": 0.5},\n"
                           "  {\"file\": \"" + v + "\", \"position\": 3, \"name\": \"Brass Set 1 ~3  \", \"at\": 1}]}\n");
    // The dump to standard output, the report to standard error.
    const auto piped = runCli({"blend", bank + ":1", bank + ":2", "--at", "0.25", "-o", "-", "--json"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    // Exactly one record: no part of the report may mix with the dump.
    EXPECT_EQ(piped.out.size(), 291u);
    EXPECT_NE(piped.err.find("\"file\": \"-\", \"position\": 1, \"name\": \"Brass Set 1     \", \"at\": 0.25}"),
              std::string::npos)
        << piped.err;
}

// Status 2 is for arguments that cannot be right, status 1 for a well-formed place that the bank
// lacks: it has two programs and the third is asked for. Counts are tried just outside their
// range, 0 and 129 for 1 to 128. The last blend names standard input for both sounds.
TEST_F(Variations, RefusesWhatCannotBeMade) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{"mutate", bank, "--amount", "101", "-o", out("x.syx")}, 2, "--amount is a percent from 0 to 100"},
        {{"mutate", bank, "--amount", "ten", "-o", out("x.syx")}, 2, "--amount is a percent"},
        {{"mutate", bank, "--amount", "10", "--count", "0", "-o", out("x.syx")}, 2, "--count: must be 1 to 128, not 0"},
        {{"mutate", bank, "--amount", "10", "--count", "129", "-o", out("x.syx")}, 2, "--count: must be 1 to 128, not 129"},
        {{"mutate", bank, "--amount", "10", "--lock", "Flanger", "-o", out("x.syx")}, 2, "no section and no parameter"},
        {{"mutate", bank, "--amount", "10", "--lock", "Category", "-o", out("x.syx")}, 2, "no section and no parameter"},
        {{"mutate", bank + ":3", "--amount", "10", "-o", out("x.syx")}, 1, "there is no program 3"},
        {{"blend", bank + ":1", "--at", "0.5", "-o", out("x.syx")}, 2, "required"},
        {{"blend", bank + ":1", bank + ":2", "-o", out("x.syx")}, 2, "one of the two"},
        {{"blend", bank + ":1", bank + ":2", "--at", "0.5", "--steps", "3", "-o", out("x.syx")}, 2, "one of the two"},
        {{"blend", bank + ":1", bank + ":2", "--at", "1.5", "-o", out("x.syx")}, 2, "--at is 0"},
        {{"blend", bank + ":1", bank + ":2", "--steps", "1", "-o", out("x.syx")}, 2, "--steps: must be 2 to 128, not 1"},
        {{"blend", "-", "-:2", "--at", "0.5", "-o", out("x.syx")}, 2, "standard input can be read only once"},
    };
    for (const auto& c : cases) {
        const auto refused = runCli(c.args);
        EXPECT_EQ(refused.status, c.status) << c.said << "\n" << refused.err;
        // The expected text is only a part of the message, so the wording around it may change.
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        // All cases share this path, so a refused command that still wrote its file fails here,
        // and so do the cases after it.
        EXPECT_FALSE(std::filesystem::exists(out("x.syx"))) << c.said;
    }
}

}  // namespace
}  // namespace orbelune::cli
