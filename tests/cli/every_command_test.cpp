// SPDX-License-Identifier: MIT
// The rules every command keeps, tried on every command of the command list:
// what it reads is a regular file or standard input, refused at once
// otherwise; what it writes never replaces a file it read or the library;
// a program it sends, makes anew, measures or keeps is one whole dump; and
// standard input is read once. A command added later that is in none of
// the tables below fails here until it is.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::CliResult;
using testing::runCli;
using testing::ScratchFolder;

// The words of a case: "{IN}" is the file the rule is tried on, "{OUT}" a
// file to write, "{LIB}" a library that holds a bank and a set "gig",
// "{BANK}" and "{PROGRAM}" a bank and a program that pass every rule.
struct Case {
    const char* command;
    std::vector<std::string> words;
    // How a refusal reads, where the command has words of its own for it.
    const char* refusedAs = nullptr;
};

class EveryCommand : public ::testing::Test {
protected:
    void SetUp() override {
        bank = folder.write("bank.syx", testing::bankOfRecords(4)).string();
        program = folder.write("program.syx", testing::programRecord(0, 9, 0, "Kept")).string();
        library = (folder.path() / "library.sqlite3").string();
        ASSERT_EQ(runCli({"library", "--library", library, "add", bank}).status, 0);
        ASSERT_EQ(runCli({"library", "--library", library, "set", "gig", "--add", bank + ":2"}).status, 0);
    }

    std::vector<std::string> wordsOf(const Case& c, const std::string& in) const {
        std::vector<std::string> words;
        for (const std::string& word : c.words) {
            std::string made = word;
            const auto put = [&made](const std::string& mark, const std::string& path) {
                for (std::size_t at = made.find(mark); at != std::string::npos; at = made.find(mark)) {
                    made.replace(at, mark.size(), path);
                }
            };
            put("{IN}", in);
            put("{OUT}", out());
            put("{LIB}", library);
            put("{BANK}", bank);
            put("{PROGRAM}", program);
            put("{DIR}", folder.path().string());
            words.push_back(made);
        }
        return words;
    }

    std::string out() const { return (folder.path() / "written.syx").string(); }

    ScratchFolder folder;
    std::string bank;
    std::string program;
    std::string library;
};

std::vector<std::string> commandsIn(std::initializer_list<const std::vector<Case>*> tables) {
    std::vector<std::string> named;
    for (const std::vector<Case>* table : tables) {
        for (const Case& c : *table) named.push_back(c.command);
    }
    return named;
}

// Every command of the list is in one of the groups given, and nothing
// else is: a new command must say which rules it keeps.
void expectEveryCommandIn(const std::vector<std::string>& named, const std::set<std::string>& without,
                          const char* rule) {
    const std::set<std::string> covered(named.begin(), named.end());
    for (const std::string& command : commandList()) {
        EXPECT_TRUE(covered.count(command) + without.count(command) == 1)
            << "'" << command << "' is neither tried for the rule that " << rule << " nor said to need none";
    }
    for (const std::string& command : covered) {
        const std::vector<std::string> list = commandList();
        EXPECT_NE(std::find(list.begin(), list.end(), command), list.end()) << command << " is no command";
    }
}

// What each command reads, as one of its files: a bank unless it reads a
// program.
const std::vector<Case> kReads = {
    // A file it describes as refused, on standard output.
    {"info", {"info", "{IN}"}, "cannot be read"},
    {"program", {"program", "{IN}", "-o", "{OUT}", "--bank", "A", "--number", "1"}},
    {"bank", {"bank", "{IN}", "-o", "{OUT}", "--bank", "A"}},
    {"extract", {"extract", "{IN}", "--position", "1", "-o", "{OUT}"}},
    {"split", {"split", "{IN}", "-d", "{DIR}"}},
    {"list", {"list", "{IN}"}},
    {"names", {"names", "{IN}", "--text", "-o", "{OUT}"}},
    {"create", {"create", "{IN}", "-o", "{OUT}", "--bank", "A"}},
    {"rename", {"rename", "{IN}", "--name", "X", "-o", "{OUT}"}},
    {"arrange", {"arrange", "{IN}", "--clear", "1", "-o", "{OUT}"}},
    {"arrange", {"arrange", "{BANK}", "--put", "1={IN}", "-o", "{OUT}"}},
    {"show", {"show", "{IN}"}},
    {"edit", {"edit", "{IN}", "--name", "X", "-o", "{OUT}"}},
    {"compare", {"compare", "{IN}", "{BANK}"}},
    {"compare", {"compare", "--distance", "{PROGRAM}", "{IN}"}},
    {"dupes", {"dupes", "{IN}"}},
    {"similar", {"similar", "{IN}", "{BANK}"}},
    {"similar", {"similar", "{PROGRAM}", "{IN}"}},
    {"mutate", {"mutate", "{IN}", "--amount", "5", "-o", "{OUT}"}},
    {"blend", {"blend", "{PROGRAM}", "{IN}", "--at", "0.5", "-o", "{OUT}"}},
    {"library add", {"library", "--library", "{LIB}", "add", "{IN}"}},
    {"library find", {"library", "--library", "{LIB}", "find", "--sound", "{IN}"}},
    {"library similar", {"library", "--library", "{LIB}", "similar", "{IN}"}},
    {"library mark", {"library", "--library", "{LIB}", "mark", "{IN}", "--favourite"}},
    {"library set", {"library", "--library", "{LIB}", "set", "gig", "--add", "{IN}"}},
    {"library marks", {"library", "--library", "{LIB}", "marks", "--import", "{IN}"}},
    // The library itself is read too.
    {"library stats", {"library", "--library", "{IN}", "stats"}, "the library must be a file"},
    {"library tags", {"library", "--library", "{IN}", "tags"}, "the library must be a file"},
    {"library sets", {"library", "--library", "{IN}", "sets"}, "the library must be a file"},
    {"library dupes", {"library", "--library", "{IN}", "dupes"}, "the library must be a file"},
    {"library names", {"library", "--library", "{IN}", "names"}, "the library must be a file"},
    {"library remove", {"library", "--library", "{IN}", "remove", "{BANK}"}, "the library must be a file"},
    {"library prune", {"library", "--library", "{IN}", "prune"}, "the library must be a file"},
    {"library check", {"library", "--library", "{IN}", "check"}, "the library must be a file"},
    // Read before any port is opened: none is here.
    {"midi send", {"midi", "--port", "nowhere", "send", "{IN}"}},
    {"midi play", {"midi", "--port", "nowhere", "play", "{IN}"}},
    {"midi compare", {"midi", "--port", "nowhere", "compare", "--bank", "A", "{IN}"}},
};
const std::set<std::string> kReadNoFile = {"midi ports", "midi identify", "midi receive", "midi set", "midi listen",
                                           "midi names", "midi capture"};
// These read folders to the bottom, by design.
const std::set<std::string> kTakeFolders = {"dupes", "similar", "library add"};

// A pipe with no writer, a device that never ends and a folder: each
// refused at once, with its name, whatever the command.
TEST_F(EveryCommand, ReadsOnlyRegularFilesAndRefusesOthersAtOnce) {
    expectEveryCommandIn(commandsIn({&kReads}), kReadNoFile, "what it reads is a regular file");
    const std::string fifo = (folder.path() / "pipe.syx").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string subfolder = (folder.path() / "folder.syx").string();
    std::filesystem::create_directory(subfolder);
    const Bytes libraryBefore = testing::readFile(library);
    const struct {
        std::string path;
        const char* words;
    } odd[] = {{fifo, "Not a regular file"}, {"/dev/zero", "Not a regular file"}, {subfolder, "Is a directory"}};
    for (const Case& c : kReads) {
        for (const auto& kind : odd) {
            // Named: Clang 14 lets no lambda take a structured binding.
            const std::string& path = kind.path;
            const char* words = kind.words;
            if (path == subfolder && kTakeFolders.count(c.command) && c.words.back() == "{IN}") continue;
            auto running = std::async(std::launch::async, [&] { return runCli(wordsOf(c, path)); });
            if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                ADD_FAILURE() << c.command << " waits on " << path;
                // A writer that comes and goes lets a reader blocked on the pipe go.
                const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) close(writer);
            }
            const CliResult result = running.get();
            const std::string said = result.out + result.err;
            const std::string refusal = c.refusedAs ? c.refusedAs : words;
            // An add goes on past a file it cannot index, as it does in a folder.
            if (std::string(c.command) != "library add") {
                EXPECT_NE(result.status, 0) << c.command << " " << path;
            }
            EXPECT_NE(said.find(path), std::string::npos) << c.command << " " << path << ": " << said;
            EXPECT_NE(said.find(refusal), std::string::npos) << c.command << " " << path << ": " << said;
            EXPECT_FALSE(std::filesystem::exists(out())) << c.command;
        }
    }
    EXPECT_EQ(testing::readFile(library), libraryBefore);
}

// Each command that writes, told to write over what it read.
const std::vector<Case> kWrites = {
    {"program", {"program", "{IN}", "-o", "{IN}", "--bank", "A", "--number", "1"}},
    {"bank", {"bank", "{IN}", "-o", "{IN}", "--bank", "A"}},
    {"extract", {"extract", "{IN}", "--position", "1", "-o", "{IN}"}},
    {"list", {"list", "{IN}", "--csv", "{IN}"}},
    {"list", {"list", "{IN}", "--html", "{IN}"}},
    {"list", {"list", "{IN}", "--xls", "{IN}"}},
    {"names", {"names", "{IN}", "--text", "-o", "{IN}"}},
    {"create", {"create", "{IN}", "-o", "{IN}", "--bank", "A"}},
    {"rename", {"rename", "{IN}", "--name", "X", "-o", "{IN}"}},
    {"arrange", {"arrange", "{IN}", "--clear", "1", "-o", "{IN}"}},
    {"arrange", {"arrange", "{BANK}", "--put", "1={IN}", "-o", "{IN}"}},
    {"edit", {"edit", "{IN}", "--name", "X", "-o", "{IN}"}},
    {"mutate", {"mutate", "{IN}", "--amount", "5", "-o", "{IN}"}},
    {"mutate", {"mutate", "{IN}", "--amount", "5", "--count", "3", "-o", "{IN}"}},
    {"blend", {"blend", "{IN}", "{PROGRAM}", "--at", "0.5", "-o", "{IN}"}},
    {"blend", {"blend", "{PROGRAM}", "{IN}", "--steps", "3", "-o", "{IN}"}},
    // The set's sound comes from the bank the library holds.
    {"library set", {"library", "--library", "{LIB}", "set", "gig", "--bank", "A", "-o", "{BANK}"}},
    {"library set", {"library", "--library", "{LIB}", "set", "gig", "--bank", "A", "-o", "{LIB}"}},
    {"library marks", {"library", "--library", "{LIB}", "marks", "--export", "{LIB}"}},
};
// Nothing of theirs is written, or only files made new (split), or what
// came from the synth, where nothing was read.
const std::set<std::string> kWriteOverNothingRead = {
    "info",          "split",           "show",          "compare",         "dupes",        "similar",
    "library add",   "library remove",  "library prune", "library find",    "library similar", "library mark",
    "library tags",  "library sets",    "library dupes", "library names",   "library stats", "library check", "midi ports",
    "midi identify", "midi receive",    "midi send",     "midi set",        "midi play",    "midi listen",
    "midi compare",  "midi names",      "midi capture"};

TEST_F(EveryCommand, NeverWritesOverAFileItReadOrTheLibrary) {
    expectEveryCommandIn(commandsIn({&kWrites}), kWriteOverNothingRead, "it never writes over what it read");
    const std::map<std::string, Bytes> before = {{bank, testing::readFile(bank)},
                                                 {library, testing::readFile(library)}};
    for (const Case& c : kWrites) {
        const std::string in = folder.write("in.syx", testing::bankOfRecords(3)).string();
        const Bytes read = testing::readFile(in);
        const CliResult result = runCli(wordsOf(c, in));
        EXPECT_EQ(result.status, 1) << c.command << ": " << result.err;
        // The Bank Creator's own words say which file was collected.
        const char* words = std::string(c.command) == "create" ? "You cannot overwrite a program of the bank"
                                                                : "You cannot overwrite the same file";
        EXPECT_NE(result.err.find(words), std::string::npos) << c.command << ": " << result.err;
        EXPECT_EQ(testing::readFile(in), read) << c.command;
        for (const auto& [file, bytes] : before) EXPECT_EQ(testing::readFile(file), bytes) << c.command << " " << file;
    }
}

// Each command that sends a program, makes one anew, measures or keeps it,
// given one cut short or with a status byte inside, read from a file that
// holds only it.
const std::vector<Case> kTakeAProgram = {
    {"create", {"create", "{IN}", "-o", "{OUT}", "--bank", "A"}},
    {"arrange", {"arrange", "{BANK}", "--put", "1={IN}", "-o", "{OUT}"}},
    {"compare", {"compare", "--distance", "{IN}", "{PROGRAM}"}},
    {"similar", {"similar", "{IN}", "{BANK}"}},
    {"mutate", {"mutate", "{IN}", "--amount", "5", "-o", "{OUT}"}},
    {"blend", {"blend", "{PROGRAM}", "{IN}", "--at", "0.5", "-o", "{OUT}"}},
    {"library find", {"library", "--library", "{LIB}", "find", "--sound", "{IN}"}},
    {"library similar", {"library", "--library", "{LIB}", "similar", "{IN}"}},
    {"library mark", {"library", "--library", "{LIB}", "mark", "{IN}", "--favourite"}},
    {"library set", {"library", "--library", "{LIB}", "set", "gig", "--add", "{IN}"}},
    {"midi send", {"midi", "--port", "nowhere", "send", "{IN}"}},
    {"midi play", {"midi", "--port", "nowhere", "play", "{IN}"}},
};
// They read a program to show, copy or compare it as the file holds it,
// or take no program at all; a program with a status byte inside is
// refused by every load.
const std::set<std::string> kTakeNoProgram = {
    "info",          "program",        "bank",          "extract",      "split",          "list",
    "names",         "rename",         "show",          "edit",         "dupes",          "library add",
    "library remove", "library prune", "library tags",  "library sets", "library marks",  "library dupes",
    "library names", "library stats",  "library check", "midi ports",    "midi identify", "midi receive",  "midi set",
    "midi listen",   "midi compare",   "midi names",    "midi capture"};

TEST_F(EveryCommand, TakesOnlyWholeDumps) {
    expectEveryCommandIn(commandsIn({&kTakeAProgram}), kTakeNoProgram, "a program it takes is one whole dump");
    const Bytes whole = testing::programRecord(0, 3, 0, "Broken");
    Bytes statusInside = whole;
    statusInside[150] = 0x90;
    Bytes editBufferWithStatus = testing::editBuffer("Edited");
    editBufferWithStatus[120] = 0xF7;
    const struct {
        const char* what;
        Bytes bytes;
        const char* said;
    } broken[] = {
        {"cut short", Bytes(whole.begin(), whole.begin() + 200),
         "Error: Sorry, the program is cut short: 200 bytes, and a whole one has 291 bytes ending with F7."},
        {"without its F7", Bytes(whole.begin(), whole.end() - 1), "Error: Sorry, the program is cut short: 290 bytes"},
        {"a status byte inside", statusInside,
         "Error: Sorry, the program holds a status byte inside its data, at byte 150 of 291"},
        {"an edit buffer with a status byte inside", editBufferWithStatus,
         "Error: Sorry, the edit buffer holds a status byte inside its data, at byte 120 of 289"},
    };
    const Bytes libraryBefore = testing::readFile(library);
    for (const Case& c : kTakeAProgram) {
        for (const auto& [what, bytes, said] : broken) {
            const std::string in = folder.write("broken.syx", bytes).string();
            const CliResult result = runCli(wordsOf(c, in));
            EXPECT_EQ(result.status, 1) << c.command << " " << what << ": " << result.err;
            EXPECT_NE(result.err.find(in + ": " + said), std::string::npos)
                << c.command << " " << what << ": " << result.err;
            EXPECT_EQ(result.out, "") << c.command << " " << what;
            EXPECT_FALSE(std::filesystem::exists(out())) << c.command << " " << what;
        }
    }
    // A refusal found after the library was opened would have written it.
    EXPECT_EQ(testing::readFile(library), libraryBefore);
}

// Standard input holds one file: a command that reads two or more refuses
// to read it twice before it reads anything, whatever comes on it.
TEST_F(EveryCommand, ReadsStandardInputOnce) {
    const std::vector<Case> twice = {
        {"info", {"info", "-", "-"}},
        {"names", {"names", "-", "-", "--text", "-o", "{OUT}"}},
        {"create", {"create", "-", "{PROGRAM}", "-", "-o", "{OUT}", "--bank", "A"}},
        {"arrange", {"arrange", "-", "--put", "2=-", "-o", "{OUT}"}},
        {"show", {"show", "-:1", "-:2"}},
        {"compare", {"compare", "-", "-"}},
        {"compare", {"compare", "--distance", "-", "-"}},
        {"compare", {"compare", "--distance", "-:1", "-:2"}},
        {"blend", {"blend", "-", "-:2", "--at", "0.5", "-o", "{OUT}"}},
        {"library set", {"library", "--library", "{LIB}", "set", "gig", "--add", "-", "-"}},
        {"library set", {"library", "--library", "{LIB}", "set", "gig", "--add", "-:1", "-:2"}},
        {"library set", {"library", "--library", "{LIB}", "set", "gig", "--add", "-", "-:2"}},
    };
    const Bytes libraryBefore = testing::readFile(library);
    const Bytes bankBytes = testing::bankOfRecords(4);
    for (const std::string& input : {std::string(), std::string(bankBytes.begin(), bankBytes.end())}) {
        for (const Case& c : twice) {
            const CliResult result = runCli(wordsOf(c, {}), input);
            EXPECT_EQ(result.status, kExitUsage) << c.command << ": " << result.err;
            EXPECT_EQ(result.err, "orbelune-cli: standard input can be read only once, and is named twice; see "
                                  "'orbelune-cli " + std::string(c.command) + " --help'\n")
                << c.command;
            EXPECT_EQ(result.out, "") << c.command;
            EXPECT_FALSE(std::filesystem::exists(out())) << c.command;
        }
    }
    EXPECT_EQ(testing::readFile(library), libraryBefore);
}

// What is read is held in memory, up to what such a file may hold: a marks
// file of more is refused by its size, before it is parsed.
TEST_F(EveryCommand, HoldsNoMoreOfAFileThanSuchAFileMayHold) {
    const std::filesystem::path marks = folder.path() / "marks.json";
    testing::writeFile(marks, Bytes{'{'});
    std::filesystem::resize_file(marks, (std::uintmax_t{64} << 20) + 1);
    const Bytes libraryBefore = testing::readFile(library);
    const CliResult result = runCli({"library", "--library", library, "marks", "--import", marks.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "orbelune-cli: " + marks.string() + ": larger than 64 MiB, the most such a file may hold here\n");
    EXPECT_EQ(testing::readFile(library), libraryBefore);
}

}  // namespace
}  // namespace orbelune::cli
