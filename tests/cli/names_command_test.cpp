// SPDX-License-Identifier: MIT
// orbelune-cli names: bank files into the name lists DAWs read.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::runCli;
using testing::ScratchFolder;

// Checks the names command, which gathers program names from several dumps and writes them as one
// list in a chosen format. With "-o -" the list arrives on standard output and is compared there;
// with a file as destination only the report is printed, and this helper reads the list back as
// text. The first test covers order, bank letters and formats, the second the refusals and their
// exit statuses.
std::string textOf(const std::filesystem::path& file) {
    const testing::Bytes bytes = testing::readFile(file);
    return std::string(bytes.begin(), bytes.end());
}

TEST(NamesCommand, PutsEachFileAtItsBankAndWritesTheFormatAsked) {
    ScratchFolder folder;
    // The second argument is the bank counted from 0, so 2 is C and 0 is A. The single program
    // below has bank 5 and number 9, which the list prints as F-10.
    const auto c = folder.write("c.syx", testing::bankOfRecords(2, 2)).string();
    const auto a = folder.write("a.syx", testing::bankOfRecords(1, 0)).string();
    const auto program = folder.write("p.syx", testing::programRecord(5, 9, 0, "Lone Pad")).string();

    // Banks in letter order, whatever the order of the files.
    const auto text = runCli({"names", c, a, program, "--text", "-o", "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "A-1 Program 1\n\nC-1 Program 1\nC-2 Program 2\n\nF-10 Lone Pad\n");

    // --as, file by file; the format from the destination's extension.
    const auto reabank = folder.path() / "deepmind.reabank";
    // One --as for two files goes to the first, so c moves from C to H while a keeps its own A.
    // The report counts 2 + 1 = 3 programs in 2 banks.
    const auto moved = runCli({"names", c, a, "--as", "H", "-o", reabank.string()});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.out, "Everything OK!\nNames of 3 programs in 2 banks written successfully as REAPER bank\n");
    // The REAPER list counts from 0, where H is bank 7 and its two programs are 0 and 1.
    EXPECT_NE(textOf(reabank).find("Bank 0 0 DeepMind A\n0 Program 1\n\nBank 0 7 DeepMind H\n0 Program 1\n1 Program 2\n"),
              std::string::npos)
        << textOf(reabank);

    const auto cubase = runCli({"names", c, "--cubase", "-o", "-"});
    EXPECT_NE(cubase.out.find("[g1] Bank C\n[p2, 0, 0, 2] Program 1\n[p2, 1, 0, 2] Program 2\n"), std::string::npos)
        << cubase.out;
}

TEST(NamesCommand, RefusesWhatWouldMakeAWrongList) {
    ScratchFolder folder;
    const auto c = folder.write("c.syx", testing::bankOfRecords(2, 2)).string();
    // Three records against two, but the same bank C: files clash by their letter, whatever they
    // hold.
    const auto otherC = folder.write("c2.syx", testing::bankOfRecords(3, 2)).string();
    const auto buffer = folder.write("e.syx", testing::editBuffer("Edited")).string();
    // Status 1 is for files that cannot be used as asked: a shared letter, no letter, the source
    // as destination. Status 2 is for a command line that is wrong in itself.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{c, otherC, "--text", "-o", "-"}, 1, "are both bank C; give one another letter with --as"},
        {{buffer, "--text", "-o", "-"}, 1, "name no bank A to H (an edit buffer has none)"},
        {{c, "-o", (folder.path() / "names.syx").string()}, 2, "say the format"},
        {{c, "--as", "A", "--as", "B", "--text", "-o", "-"}, 2, "more --as than files"},
        {{c, "--text", "-o", c}, 1, "You cannot overwrite the same file."},
        {{c, "--text", "--midnam", "-o", "-"}, 2, "excludes"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> args{"names"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, k.status) << k.said;
        EXPECT_NE(result.err.find(k.said), std::string::npos) << k.said << ": " << result.err;
    }
    // One case above names c as its own destination, so the file must still hold what was written
    // at the start.
    EXPECT_EQ(testing::readFile(c), testing::bankOfRecords(2, 2));
    // An edit buffer at a letter it is given.
    EXPECT_EQ(runCli({"names", buffer, "--as", "B", "--text", "-o", "-"}).out, "B-1 Edited\n");
}

}  // namespace
}  // namespace orbelune::cli
