// SPDX-License-Identifier: MIT
// The command line as shell users expect it: "-" for the standard streams,
// errors that name the file and the reason, usage errors in one line,
// --version, -q, --dry-run, split --pad and create --renumber.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "model/bank.h"
#include "support/dumps.h"
#include "tools/bank_changer.h"
#include "tools/bank_creator.h"
#include "tools/program_changer.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::readFile;
using testing::runCli;
using testing::ScratchFolder;

// Runs the command line in process through runCli and checks exit status, standard output,
// standard error and the files left behind. Most tests put cases in a table of arguments and
// expected results and run them in one loop. Input dumps come from the testing helpers, and
// expected dumps are often built by the tools functions, so the command is held to the same bytes
// as the library code under it. The two converters here carry dumps across runCli, which takes and
// returns strings while the helpers work in Bytes.
std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }
Bytes bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Each case feeds one dump to standard input and compares standard output byte for byte. Bank
// letters count from zero in the calls that build the expected bytes: H is 7, C is 2, B is 1.
TEST(StandardStreams, DashReadsStandardInputAndWritesStandardOutput) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(4, 2);
    const Bytes program = testing::programRecord(1, 7, 0, "Piped");
    // A program record is 291 bytes, so position 2 covers bytes 291 up to, not including, 582.
    const Bytes second(bank.begin() + 291, bank.begin() + 582);
    const struct {
        std::vector<std::string> args;
        Bytes input;
        Bytes output;
    } cases[] = {
        {{"extract", "-", "--position", "2", "-o", "-"}, bank, second},
        {{"program", "-", "-o", "-", "--bank", "H", "--number", "9"}, program,
         tools::changedProgram(program, 7, 9, 1)},
        {{"bank", "-", "-o", "-", "--bank", "C"}, bank, tools::changedBank(bank, 2, 1)},
        {{"list", "-", "--csv", "-"}, bank, bytes("1;Program 1       \r\n2;Program 2       \r\n3;Program 3       \r\n"
                                                  "4;Program 4       \r\n")},
        {{"create", "-", "-o", "-", "--bank", "B"}, program, tools::assembledBank({program}, 1, 1)},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args, text(c.input));
        EXPECT_EQ(result.status, 0) << c.args.front() << ": " << result.err;
        EXPECT_EQ(bytes(result.out), c.output) << c.args.front();
        // Standard output carries the result here, and a run that succeeds must add no remark on
        // standard error either.
        EXPECT_TRUE(result.err.empty()) << c.args.front();
    }
    // No case was given a path in this folder, so "-" must not have left a file in it.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Wherever one file is read, "-" is standard input: a program of it by
// number, the sound searched for, a program put into a bank.
TEST(StandardStreams, DashIsStandardInputWhereverOneFileIsRead) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(4, 2);
    const Bytes program = testing::programRecord(1, 7, 0, "Piped");
    const std::string bankFile = folder.write("bank.syx", bank).string();
    const std::string db = (folder.path() / "library.sqlite3").string();
    ASSERT_EQ(runCli({"library", "--library", db, "add", bankFile}).status, 0);

    // One call mixes a place in a file with a place on standard input. The bank is the same for
    // both, so only the headings tell the two apart.
    const auto shown = runCli({"show", bankFile + ":1", "-:3", "--section", "VCF"}, text(bank));
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find(bankFile + ":1  Program 1"), std::string::npos) << shown.out;
    // The newline in front ties "-:3" to the start of a line, so the same characters inside
    // another word don't count.
    EXPECT_NE(shown.out.find("\n-:3  Program 3"), std::string::npos) << shown.out;
    EXPECT_LT(shown.out.find(bankFile + ":1"), shown.out.find("-:3")) << "in the order typed";

    // The library already holds the four programs of bank.syx, and the sound looked for comes from
    // the piped copy of that bank.
    const auto found = runCli({"library", "--library", db, "find", "--sound", "-:2"}, text(bank));
    EXPECT_EQ(found.status, 0) << found.err;
    // The four programs of bankOfRecords share one sound.
    EXPECT_NE(found.out.find("4 programs\n"), std::string::npos) << found.out;

    const auto arranged = runCli({"arrange", bankFile, "--put", "3=-", "-o", "-"}, text(program));
    EXPECT_EQ(arranged.status, 0) << arranged.err;
    // Parsing the output as a bank also shows that nothing but the dump went to standard output.
    const model::Bank result = model::Bank::fromDump(bytes(arranged.out));
    // Fatal on purpose: the next line indexes the programs and must not run on a shorter bank.
    ASSERT_EQ(result.size(), 4u);
    // Slot 3 on the command line is index 2 here. Names are compared at their full 16 characters,
    // so "Piped" is followed by 11 spaces.
    EXPECT_EQ(result.programs()[2].name(), "Piped           ");

    // Accepting "-" and "-:N" must not make other words with a leading dash pass as places: "-x"
    // stays a usage error that names the word.
    const auto unknown = runCli({"show", "-x"});
    EXPECT_EQ(unknown.status, kExitUsage);
    EXPECT_NE(unknown.err.find("-x"), std::string::npos) << unknown.err;
}

// Wherever one program is read as FILE[:N], "-:N" reads standard input's
// program N: what it says is what FILE:N says of the same bytes.
TEST(StandardStreams, DashColonNIsStandardInputsProgramWhereverOneProgramIsRead) {
    // Each command line runs twice, once with the place in a file and once with the same bytes
    // piped. Both runs must say the same and write the same. The library is shared by both runs,
    // so a line that changes it meets in its second run what the first one left.
    ScratchFolder folder;
    // Cutoffs of their own, so that reading another program shows.
    const Bytes three = testing::joined({testing::programOfSettings(0, "Sound 1", {{39, 10}}),
                                         testing::programOfSettings(1, "Sound 2", {{39, 80}}),
                                         testing::programOfSettings(2, "Sound 3", {{39, 150}})});
    const std::string bank = folder.write("bank.syx", three).string();
    const std::string other = folder.write("other.syx", three).string();
    const std::string db = (folder.path() / "library.sqlite3").string();
    ASSERT_EQ(runCli({"library", "--library", db, "add", other}).status, 0);
    // Every line that writes uses this one path, which is why it is removed before each run.
    const std::string written = (folder.path() / "made.syx").string();
    // PLACE stands for bank.syx:3, then for -:3.
    const std::vector<std::vector<std::string>> lines = {
        {"show", "PLACE", "--section", "VCF"},
        {"compare", "--distance", "PLACE", other + ":1"},
        {"compare", "--distance", other + ":3", "PLACE"},
        {"similar", "PLACE", other, "--top", "1"},
        {"mutate", "PLACE", "--amount", "10", "--seed", "4", "-o", written},
        {"blend", "PLACE", other + ":1", "--at", "0.5", "-o", written},
        {"blend", other + ":1", "PLACE", "--steps", "3", "-o", written},
        {"library", "--library", db, "similar", "PLACE", "--top", "2"},
        {"library", "--library", db, "mark", "PLACE", "--tag", "piped"},
    };
    for (const std::vector<std::string>& line : lines) {
        std::string said[2];
        Bytes made[2];
        // Form 0 names the file and gets empty standard input; form 1 names "-:3" and gets the
        // bytes of that file.
        for (int form = 0; form < 2; ++form) {
            const std::string place = form == 0 ? bank + ":3" : "-:3";
            std::vector<std::string> words = line;
            std::replace(words.begin(), words.end(), std::string("PLACE"), place);
            // Without this, a form that wrote nothing would be credited with the file left by the
            // run before.
            std::filesystem::remove(written);
            const auto result = runCli(words, form == 0 ? std::string() : text(three));
            EXPECT_EQ(result.status, 0) << ::testing::PrintToString(words) << "\n" << result.err;
            // The bar keeps the two streams apart: text that moved from one to the other would
            // give "x|" in one form and "|x" in the other.
            said[form] = result.out + "|" + result.err;
            // The place is the one difference allowed between the two outputs, so each mention of
            // it is turned back into PLACE. The search goes on from the replacement, which doesn't
            // contain the place itself, so the loop ends.
            for (std::size_t at = said[form].find(place); at != std::string::npos; at = said[form].find(place, at)) {
                said[form].replace(at, place.size(), "PLACE");
            }
            // Lines without -o leave both entries empty and compare equal. If just one form writes
            // a file, the comparison fails.
            if (std::filesystem::exists(written)) made[form] = readFile(written);
        }
        EXPECT_EQ(said[1], said[0]) << ::testing::PrintToString(line);
        EXPECT_EQ(made[1], made[0]) << ::testing::PrintToString(line);
    }
}

// Built from the commands themselves: every command whose places take
// FILE:N takes "-:N" there too, a command added later as well.
TEST(StandardStreams, EveryPlaceOfAProgramTakesStandardInput) {
    // Collects the words of each command that has such a place. A command with two of them, as
    // blend may have, can be listed twice, which does no harm to the search below.
    std::vector<std::string> commands;
    visitEveryCommand([&](CLI::App& app) {
        // A std::function held by name, because the lambda has to call itself for the subcommands.
        std::function<void(CLI::App&, const std::string&)> walk = [&](CLI::App& command, const std::string& words) {
            for (const CLI::Option* option : command.get_options([](CLI::Option* o) { return o->get_positional(); })) {
                // A place is recognised by its wording: ":N" in the positional's name, which
                // "FILE[:N]" satisfies too, or "FILE:N" in its description. A new command worded
                // otherwise would be passed over by this check.
                const bool namesAProgram = option->get_name().find(":N") != std::string::npos ||
                                           option->get_description().find("FILE:N") != std::string::npos;
                if (!namesAProgram) continue;
                commands.push_back(words);
                // What is asked of the command is an option registered under the name "-:". The
                // test looks at the definition and doesn't run the command.
                EXPECT_NE(command.get_option_no_throw("-:"), nullptr) << words << " " << option->get_name();
            }
            // The filter accepts everything because get_subcommands without one returns the
            // subcommands that were parsed, and nothing is parsed here.
            for (CLI::App* sub : command.get_subcommands([](CLI::App*) { return true; })) {
                // The root contributes no word, so the names come out as typed: "show", then
                // "library similar" one level down.
                walk(*sub, words.empty() ? sub->get_name() : words + " " + sub->get_name());
            }
        };
        walk(app, "");
    });
    // Guards against a walk that finds nothing: if the wording test stopped matching, the loop
    // above would check no option and still pass.
    for (const char* command : {"show", "compare", "similar", "mutate", "blend", "library similar", "library mark",
                                "midi play"}) {
        EXPECT_NE(std::find(commands.begin(), commands.end(), command), commands.end()) << command;
    }
}

TEST(StandardStreams, APipelineOfTwoCommands) {
    // The output of the first command is handed on unchanged as the input of the second, as a
    // shell pipe would do.
    const auto extracted = runCli({"extract", "-", "--position", "2", "-o", "-"},
                                  text(testing::bankOfRecords(3, 5)));
    const auto described = runCli({"info", "--json", "-"}, extracted.out);
    EXPECT_EQ(described.status, 0);
    EXPECT_NE(described.out.find("\"file\": \"-\""), std::string::npos);
    // Bank 5 counted from zero is the letter F, and the program keeps its own number 2 although it
    // is now alone in the dump.
    EXPECT_NE(described.out.find("\"bank\": \"F\", \"number\": 2, \"name\": \"Program 2       \""), std::string::npos);
}

TEST(StandardStreams, StandardInputPassesTheGateAsAFileDoes) {
    // A full bank is 128 records, so the newline added makes the input exactly one byte too long.
    Bytes stray = testing::bankOfRecords(128);
    stray.push_back('\n');
    const auto result = runCli({"list", "-"}, text(stray));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("1 byte more than a full bank"), std::string::npos);
    // The refusal comes before any row is listed: a reader of the pipe gets nothing, not a partial
    // list.
    EXPECT_TRUE(result.out.empty());
}

// The table also fixes which error wins. With both paths bad, the missing input is named, not the
// output folder. The create case has a bad destination too, but the complaint is about its second
// input, a bank where a program is expected.
TEST(Messages, NameTheFileAndTheSystemsReason) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(2)).string();
    const auto missing = (folder.path() / "missing.syx").string();
    const auto noFolder = (folder.path() / "none" / "out.syx").string();
    // Bears the very name split gives to program 1, its 16-character name with spaces turned into
    // underscores, so the split meets it at once.
    const auto taken = folder.write("1_Program_1_______.syx", Bytes{1});
    const auto aProgram = folder.write("p.syx", testing::programRecord()).string();
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"bank", missing, "-o", noFolder, "--bank", "A"},
         "orbelune-cli: " + missing + ": No such file or directory\n"},
        {{"bank", bank, "-o", noFolder, "--bank", "A"}, "orbelune-cli: " + noFolder + ": No such file or directory\n"},
        {{"extract", bank, "--position", "1", "-o", folder.path().string()},
         "orbelune-cli: " + folder.path().string() + ": Not a regular file\n"},
        {{"create", aProgram, bank, "-o", noFolder, "--bank", "A"},
         bank + ": Error: Sorry, you've added a bank and not a program\n"},
        {{"split", bank, "-d", folder.path().string()},
         "Error: Cannot write to destination folder. A file named \"1_Program_1_______.syx\" is there already: "
         "the split stopped at program 1.\n"},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 1) << c.args.front();
        // Compared whole, not searched, so an extra line or a changed prefix fails.
        EXPECT_EQ(result.err, c.err);
    }
}

// The test creates none of the files named, and a missing input would exit with 1. Status
// kExitUsage therefore shows that the words are judged before a file is opened. Note that "1.0" is
// refused as well: a whole number must be written as one.
TEST(Usage, ErrorsAreOneLineWithAHintAndExitTwo) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"frobnicate", "x.syx"}, "orbelune-cli: unknown command \"frobnicate\"; see 'orbelune-cli --help'\n"},
        {{"program", "a.syx", "-o", "b.syx", "--bank", "A", "--number", "2.5"},
         "orbelune-cli: --number: must be a whole number, not \"2.5\"; see 'orbelune-cli program --help'\n"},
        {{"extract", "a.syx", "--position", "1.0", "-o", "b.syx"},
         "orbelune-cli: --position: must be a whole number, not \"1.0\"; see 'orbelune-cli extract --help'\n"},
        {{"program", "a.syx", "-o", "", "--bank", "A", "--number", "2"},
         "orbelune-cli: --output: must not be empty; see 'orbelune-cli program --help'\n"},
        {{"arrange", "a.syx", "--put", "5=", "-o", "b.syx"},
         "orbelune-cli: --put SLOT=FILE[:N] takes slots 1 to 128 and a file, not \"5=\"; see 'orbelune-cli "
         "arrange --help'\n"},
        // The format is asked before the synth is: nothing could be written after.
        {{"midi", "names", "--bank", "A", "-o", "names.unknown"},
         "orbelune-cli: say the format: --midnam, --reabank, --cubase or --text; see 'orbelune-cli midi names "
         "--help'\n"},
    };
    for (const auto& c : cases) {
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_EQ(result.err, c.err);
    }
    const auto version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is a string literal macro, joined to its neighbours when compiled.
    EXPECT_EQ(version.out, "orbelune-cli " ORBELUNE_VERSION "\n");
}

TEST(Quiet, SilencesSuccessWhereverItStands) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(2)).string();
    // Each element names its type so that the braces form one initializer_list for the loop. The
    // flag is tried before the command, after its arguments, and in its long form.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-q", "bank", bank, "-o", (folder.path() / "a.syx").string(), "--bank", "B"},
          std::vector<std::string>{"bank", bank, "-o", (folder.path() / "b.syx").string(), "--bank", "B", "-q"},
          std::vector<std::string>{"--quiet", "split", bank, "-d", folder.path().string()}}) {
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    // A refusal is still said.
    EXPECT_FALSE(runCli({"-q", "list", (folder.path() / "missing.syx").string()}).err.empty());
}

// Numbers are padded to three digits even for 12 programs; unpadded, "10_" would sort before "2_".
// Source and destination are separate folders so that the destination can be checked for being
// empty.
TEST(Split, PaddedNumbersSortInBankOrderAndADryRunWritesNothing) {
    ScratchFolder source;
    ScratchFolder out;
    const auto bank = source.write("bank.syx", testing::bankOfRecords(12)).string();

    const auto planned = runCli({"split", bank, "-d", out.path().string(), "--pad", "--dry-run"});
    EXPECT_EQ(planned.status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
    // The first line of the plan must be the full path that the real run then creates.
    EXPECT_EQ(planned.out.substr(0, planned.out.find('\n')), (out.path() / "001_Program_1_______.syx").string());

    EXPECT_EQ(runCli({"split", bank, "-d", out.path().string(), "--pad"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(out.path() / "001_Program_1_______.syx"));
    EXPECT_TRUE(std::filesystem::exists(out.path() / "012_Program_12______.syx"));

    // The files now exist, so a dry run has to report the clash and fail as the split itself
    // would, not just print the plan.
    const auto blocked = runCli({"split", bank, "-d", out.path().string(), "--pad", "--dry-run"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("001_Program_1_______.syx"), std::string::npos);
}

TEST(Create, RenumbersOnRequestWarnsAboutSharedNumbersAndCanDryRun) {
    ScratchFolder folder;
    // Both programs carry number 9, counted from zero, which messages show as 10.
    const Bytes a = testing::programRecord(0, 9, 0, "A");
    const Bytes b = testing::programRecord(0, 9, 0, "B");
    const std::string fileA = folder.write("a.syx", a).string();
    const std::string fileB = folder.write("b.syx", b).string();
    const auto out = folder.path() / "bank.syx";

    const auto kept = runCli({"create", fileA, fileB, "-o", out.string(), "--bank", "A"});
    // A shared number is a warning and not a refusal: the status is 0 and the bank is written with
    // both numbers as they were.
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.err, "orbelune-cli: warning: programs 1 and 2 both have program number 10; the synth would "
                        "store the later over the earlier\n");
    EXPECT_EQ(readFile(out), tools::assembledBank({a, b}, 0, 1));

    const auto renumbered = runCli({"create", fileA, fileB, "-o", out.string(), "--bank", "A", "--renumber"});
    EXPECT_EQ(renumbered.status, 0);
    EXPECT_TRUE(renumbered.err.empty());
    const Bytes bank = readFile(out);
    // Byte 9 of a record holds its program number. Renumbering makes it the position from zero: 0
    // in the first record, 1 at offset 291 + 9 = 300 in the second.
    EXPECT_EQ(bank[9], 0);
    EXPECT_EQ(bank[291 + 9], 1);
    EXPECT_EQ(bank, tools::assembledBank({a, b}, 0, 1, tools::ProgramNumbers::Positions));

    // The bank from the runs above has to go first, or the check that the dry run wrote nothing
    // could not hold.
    std::filesystem::remove(out);
    const auto planned = runCli({"create", fileA, fileB, "-o", out.string(), "--bank", "A", "--dry-run"});
    EXPECT_EQ(planned.status, 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    // The size is that of the bank it would write, 2 × 291 = 582 bytes. Without --renumber both
    // lines show program 10.
    EXPECT_EQ(planned.out, out.string() + ": bank A, 2 programs, 582 bytes\n  1  program 10  " + fileA +
                               "\n  2  program 10  " + fileB + "\n");
}

}  // namespace
}  // namespace orbelune::cli
