// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::ScratchFolder;

using testing::CliResult;
using testing::runCli;

// An empty part is found in every text, so a check built on one would pass whatever the command
// printed.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The whole output is compared, not parts of it, so the order of the fields, the indentation and
// the last newline are all held fixed: adding or moving a field fails here first.
TEST(InfoJson, DescribesAProgramFileFieldByField) {
    ScratchFolder folder;
    // Bank and number are counted from 0 in the record and shown as the synth's user reads them:
    // bank 2 is "C" and number 24 is 25. The device, 3, is shown as it is. Category 2 reads "Pad",
    // and the 11 characters of the name are followed by 5 spaces to fill 16.
    const auto file =
        folder.write("brass.syx", testing::withCategory(testing::programRecord(2, 24, 3, "Brass Set 1"), 2)).string();
    const CliResult result = runCli({"info", "--json", file});
    EXPECT_EQ(result.status, 0);
    // The path is put into the expected text as it stands, which holds as long as the scratch
    // folder's path has no character that JSON escapes.
    EXPECT_EQ(result.out, "[\n"
                       "  {\n"
                       "    \"file\": \"" + file + "\",\n"
                       "    \"length\": 291,\n"
                       "    \"kind\": \"program\",\n"
                       "    \"records\": 1,\n"
                       "    \"bank\": \"C\",\n"
                       "    \"number\": 25,\n"
                       "    \"device\": 3,\n"
                       "    \"names\": [\"Brass Set 1     \"],\n"
                       "    \"programs\": [\n"
                       "      {\"bank\": \"C\", \"number\": 25, \"name\": \"Brass Set 1     \", \"category\": \"Pad\"}\n"
                       "    ]\n"
                       "  }\n"
                       "]\n");
}

// A refused file still gets its object on standard output, with a message in place of the
// program's fields; only the exit status, 1, tells a script that something was refused.
TEST(InfoJson, DescribesARefusedFileWithTheMessageItsTabWouldShow) {
    ScratchFolder folder;
    // 291 bytes is the length of one whole program, so the length gives no reason to refuse this
    // file. The changed byte 4 is what leads to the message about another device.
    Bytes otherModel = testing::withHeader(291);
    otherModel[4] = 0x21;
    const auto file = folder.write("other.syx", otherModel).string();
    const CliResult result = runCli({"info", "--json", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "[\n"
                       "  {\n"
                       "    \"file\": \"" + file + "\",\n"
                       "    \"length\": 291,\n"
                       "    \"kind\": \"refused\",\n"
                       "    \"message\": {\"title\": \"Unregular behaviour\", \"text\": \"The device is from "
                       "Behringer but it's not a DeepMind 6/12/12D!\\nI'm sorry but I'm not able to load "
                       "this kind of file\", \"kind\": 2, \"severity\": \"warning\"}\n"
                       "  }\n"
                       "]\n");
}

TEST(InfoJson, TellsEveryKindOfFileInTheOrderGiven) {
    ScratchFolder folder;
    // The 7 is the bank byte, shown as "H", the last letter there is. Two records of 291 bytes
    // make the 582 expected below.
    Bytes bank = testing::bankOfRecords(2, 7);
    // Each case lists only the fields that set its kind apart. The padded kinds are 22 bytes
    // longer than the plain ones: 291 becomes 313, 289 becomes 311, and 128 records, 37248 bytes,
    // become 37270. An edit buffer has a device and a name but no place in a bank, hence its null
    // bank and number.
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<std::string> fields;
    } cases[] = {
        {"padded-program.syx", testing::padded(testing::programRecord(1, 127, 15, "Lead")),
         {"\"length\": 313", "\"kind\": \"padded-program\"", "\"records\": 1", "\"bank\": \"B\"",
          "\"number\": 128", "\"device\": 15", "\"names\": [\"Lead            \"]"}},
        {"bank.syx", bank,
         {"\"length\": 582", "\"kind\": \"bank\"", "\"records\": 2", "\"bank\": \"H\"", "\"number\": 1",
          "\"names\": [\"Program 1       \", \"Program 2       \"]"}},
        {"padded-bank.syx", testing::padded(testing::bankOfRecords(128, 4)),
         {"\"length\": 37270", "\"kind\": \"padded-bank\"", "\"records\": 128", "\"bank\": \"E\"",
          "\"Program 128     \"]"}},
        {"edit-buffer.syx", testing::editBuffer("Being Edited", 2),
         {"\"length\": 289", "\"kind\": \"edit-buffer\"", "\"records\": 1", "\"bank\": null",
          "\"number\": null", "\"device\": 2", "\"names\": [\"Being Edited    \"]"}},
        {"padded-edit-buffer.syx", testing::padded(testing::editBuffer("Pad")),
         {"\"length\": 311", "\"kind\": \"padded-edit-buffer\"", "\"number\": null",
          "\"names\": [\"Pad             \"]"}},
        {"stray-byte.syx", [] {
             // 128 records are 37248 bytes, so one newline makes 37249: too long for a plain bank
             // and too short for a padded one.
             Bytes b = testing::bankOfRecords(128);
             b.push_back('\n');
             return b;
         }(),
         {"\"length\": 37249", "\"kind\": \"refused\"", "1 byte more than a full bank"}},
        {"short.syx", testing::withHeader(11),
         {"\"length\": 11", "\"kind\": \"refused\"",
          "\"message\": {\"title\": \"Error\", \"text\": \"Sorry, the file is too short and it's not a "
          "valid SysEx file\", \"kind\": 3, \"severity\": \"error\"}"}},
        {"too-long.syx", testing::withHeader(37271),
         {"\"kind\": \"refused\"", "\"title\": \"Unhandled format\"", "\"kind\": 2, \"severity\": \"warning\"}"}},
        {"text.syx", Bytes(400, 'a'), {"\"text\": \"Sorry, not a valid SysEx file\""}},
    };
    std::vector<std::string> args{"info", "--json"};
    for (const auto& c : cases) args.push_back(folder.write(c.name, c.bytes).string());
    const CliResult result = runCli(args);
    // One refused file is enough for status 1, though the files before and after it are described
    // in full.
    EXPECT_EQ(result.status, 1);

    // Each search starts where the last object ended, which is what proves the order. It also
    // keeps names apart: "bank.syx" is the tail of "padded-bank.syx" too, and a search from the
    // start could not tell which object it had found.
    std::size_t from = 0;
    for (const auto& c : cases) {
        const std::size_t at = result.out.find(c.name, from);
        ASSERT_NE(at, std::string::npos) << c.name << " missing or out of order";
        // A line break, two spaces and a brace close a file's object and nothing inside it, as
        // nested entries are indented further. The fields are thus looked for in this file's
        // object alone.
        const std::size_t end = result.out.find("\n  }", at);
        const std::string object = result.out.substr(at, end - at);
        for (const auto& field : c.fields) EXPECT_TRUE(contains(object, field)) << c.name << ": " << field;
        from = end;
    }
}

// Bank bytes 0 to 7 read as A to H. A 9 gives null, not a letter past H.
TEST(InfoJson, ABankByteAboveSevenHasNoLetter) {
    ScratchFolder folder;
    const auto file = folder.write("odd.syx", testing::programRecord(9, 0, 0)).string();
    EXPECT_TRUE(contains(runCli({"info", "--json", file}).out, "\"bank\": null"));
}

TEST(InfoJson, NamesAreUnicodeTextAndControlBytesAreEscaped) {
    ScratchFolder folder;
    const auto file = folder.write("cafe.syx", testing::programRecord(0, 0, 0, "Cafe \"1\"\x01\\")).string();
    EXPECT_TRUE(contains(runCli({"info", "--json", file}).out,
                         "\"names\": [\"Cafe \\\"1\\\"\\u0001\\\\      \"]"));
}

// A file name may hold anything but "/" and NUL; neither the terminal nor a
// JSON reader may be misled by one.
TEST(InfoPaths, ControlCodesNeverReachTheTerminalAndJsonStaysValid) {
    ScratchFolder folder;
    const Bytes program = testing::programRecord();
    // ESC is one byte, while C2 9B is the UTF-8 form of the single control code U+009B. Each
    // becomes one question mark in the table, so the two bytes of the second do not give two.
    const auto escape = folder.write("red\x1B[31m\xC2\x9B.syx", program).string();
    const auto notUtf8 = folder.write("caf\xE9-\xFF.syx", program).string();
    const auto accented = folder.write("caf\xC3\xA9.syx", program).string();

    const std::string table = runCli({"info", escape, accented}).out;
    EXPECT_EQ(table.find('\x1B'), std::string::npos);
    EXPECT_EQ(table.find("\xC2\x9B"), std::string::npos);
    EXPECT_TRUE(contains(table, "red?[31m?.syx\n"));
    EXPECT_TRUE(contains(table, "caf\xC3\xA9.syx\n"));

    const std::string json = runCli({"info", "--json", notUtf8, accented}).out;
    EXPECT_TRUE(contains(json, "caf\\udce9-\\udcff.syx\""));
    EXPECT_TRUE(contains(json, "caf\xC3\xA9.syx\""));
}

// The length is null and not 0, so a file that could not be read is not mistaken for an empty one.
TEST(InfoJson, AMissingFileIsRefusedWithNoLength) {
    ScratchFolder folder;
    const CliResult result = runCli({"info", "--json", (folder.path() / "missing.syx").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.out, "\"length\": null"));
    EXPECT_TRUE(contains(result.out, "\"title\": \"Error\""));
}

TEST(Info, LeavesEveryInputAsItWas) {
    ScratchFolder folder;
    const Bytes paddedBank = testing::padded(testing::bankOfRecords(128));
    const Bytes paddedProgram = testing::padded(testing::programRecord());
    const auto bankFile = folder.write("b.syx", paddedBank);
    const auto programFile = folder.write("p.syx", paddedProgram);
    runCli({"info", "--json", bankFile.string(), programFile.string()});
    runCli({"info", bankFile.string(), programFile.string()});
    EXPECT_EQ(testing::readFile(bankFile), paddedBank);
    EXPECT_EQ(testing::readFile(programFile), paddedProgram);
    // Two entries are the two inputs themselves, so neither form of the command left another file
    // beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(InfoTable, ShowsEachFileWithItsNumberedNames) {
    ScratchFolder folder;
    // Seven spaces fill "Program 1" to 16 characters and two more part it from the category, which
    // makes the nine in the row expected below.
    const auto bank = folder.write("bank.syx", testing::joined({
        testing::withCategory(testing::programRecord(3, 0, 0, "Program 1"), 1),
        testing::withCategory(testing::programRecord(3, 1, 0, "Program 2"), 16)})).string();
    const auto text = folder.write("text.syx", Bytes(20, 'a')).string();
    const CliResult result = runCli({"info", bank, text});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.out, bank + "\n  kind:    bank\n  length:  582 bytes\n  records: 2\n  bank:    D\n"));
    // The category after the name, which the synth pads to 16 characters.
    EXPECT_TRUE(contains(result.out, "      1  Program 1         Bass\n      2  Program 2         User 4\n"));
    // The table joins the title and the text of a refusal with a colon on one line, where JSON
    // keeps them as two fields.
    EXPECT_TRUE(contains(result.out, text + "\n  kind:    refused\n  length:  20 bytes\n"
                                         "  message: Error: Sorry, not a valid SysEx file\n"));
}

// ESC, 07 and 7F are each replaced by one question mark, so the name keeps its length. 7F lies
// above the printable characters, so a test for bytes below 20 hex alone would let it through.
// Such a name is no reason to refuse the file.
TEST(InfoTable, NeverSendsAControlByteOfANameToTheTerminal) {
    ScratchFolder folder;
    const auto file = folder.write("esc.syx", testing::programRecord(0, 0, 0, "\x1B[2Jx\x07\x7F")).string();
    const CliResult result = runCli({"info", file});
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(contains(result.out, "\x1B"));
    EXPECT_TRUE(contains(result.out, "?[2Jx??"));
}

TEST(Usage, MistakesExitWithTwo) {
    // In turn: no command, no file, an option but no file, an option info does not have, and an
    // unknown command. No test here writes a.syx, so the mistake must be found before the file is
    // opened: a missing file would give status 1 instead.
    const std::vector<std::vector<std::string>> mistakes = {
        {}, {"info"}, {"info", "--json"}, {"info", "--csv", "a.syx"}, {"frobnicate", "a.syx"}};
    for (const auto& args : mistakes) {
        const CliResult result = runCli(args);
        // The leading colons are needed: inside orbelune, a plain testing:: means
        // orbelune::testing, which hides GoogleTest's own namespace.
        EXPECT_EQ(result.status, kExitUsage) << ::testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty());
        EXPECT_TRUE(result.out.empty());
    }
}

// Help that was asked for goes to standard output with status 0, while a mistake writes to
// standard error alone.
TEST(Usage, HelpIsNoMistake) {
    const CliResult result = runCli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(contains(result.out, "info"));
}

}  // namespace
}  // namespace orbelune::cli
