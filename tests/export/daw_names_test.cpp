// SPDX-License-Identifier: MIT
#include "export/daw_names.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orbelune::exporting {
namespace {

// Checks four text renderings of the same list of named banks: plain text, a REAPER bank file, a
// Cubase script and a MIDNAM document. The helpers build the lists in memory and split the output
// into lines. The first test derives its expected lines and counts from each list, so a new list
// needs no expectations of its own. The second test writes one program at a time and compares
// against spelled-out text, which pins trimming and escaping without relying on the naming helpers
// the first test shares with the exporters.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line end and gives no extra empty line after a final one, while a blank
    // line between banks stays as an empty string. A missing final line end therefore goes
    // unnoticed here.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Names carry trailing blanks, so the exporters have to cope with padding. The number in a name
// counts from 1: program 127 becomes "Sound 128" plus blanks.
NamedBank bankOf(std::uint8_t bank, std::initializer_list<std::uint8_t> programs) {
    NamedBank named{bank, {}};
    for (const std::uint8_t program : programs) {
        named.programs.push_back({program, "Sound " + std::to_string(program + 1) + "         "});
    }
    return named;
}

NamedBank fullBank(std::uint8_t bank) {
    NamedBank named{bank, {}};
    for (unsigned program = 0; program < 128; ++program) {
        // Appended, not prefixed: GCC's overlap warning misreads a literal
        // put before a temporary string.
        named.programs.push_back({static_cast<std::uint8_t>(program), std::string("P").append(std::to_string(program))});
    }
    return named;
}

// What each text format says of every bank and program, read back line by line.
TEST(DawNames, EveryFormatListsEachBankAndProgramOfTheList) {
    const struct {
        const char* what;
        NameList banks;
    } lists[] = {
        {"a full bank", {fullBank(0)}},
        {"a partial bank", {bankOf(1, {0, 5, 127})}},
        {"one bank of eight", {bankOf(3, {0})}},
        {"all eight banks",
         {fullBank(0), bankOf(1, {1}), bankOf(2, {2}), bankOf(3, {3}), bankOf(4, {4}), bankOf(5, {5}), bankOf(6, {6}),
          fullBank(7)}},
    };
    for (const auto& list : lists) {
        std::size_t programs = 0;
        for (const NamedBank& bank : list.banks) programs += bank.programs.size();

        // Plain text: "A-1 name", a blank line between banks.
        std::vector<std::string> expected;
        for (const NamedBank& bank : list.banks) {
            // The blank line goes before each bank but the first. This relies on the first bank
            // holding a program, as otherwise nothing has been added yet when the second begins.
            if (!expected.empty()) expected.push_back("");
            for (const NamedProgram& p : bank.programs) {
                // Banks and programs are stored from 0 but shown as a letter and a number from 1,
                // so bank 1, program 5 reads "B-6 Sound 6".
                expected.push_back(std::string(1, static_cast<char>('A' + bank.bank)) + "-" +
                                   std::to_string(p.program + 1) + " " + listedName(p.name));
            }
        }
        EXPECT_EQ(linesOf(plainNames(list.banks)), expected) << list.what;

        // REAPER: "Bank 0 N DeepMind X", then "P name".
        std::vector<std::string> reaper;
        for (const std::string& line : linesOf(reabankFile(list.banks))) {
            // rfind at position 0 tests only the start of the line. Comments and blank lines are
            // left out, so their wording and number may change without failing this test.
            if (!line.empty() && line.rfind("//", 0) != 0) reaper.push_back(line);
        }
        std::vector<std::string> expectedReaper;
        for (const NamedBank& bank : list.banks) {
            // Program numbers stay counted from 0 here, unlike in the plain text. The char is
            // appended as a letter, so bank 3 gives "Bank 0 3 DeepMind D".
            expectedReaper.push_back("Bank 0 " + std::to_string(bank.bank) + " DeepMind " +
                                     static_cast<char>('A' + bank.bank));
            for (const NamedProgram& p : bank.programs) expectedReaper.push_back(std::to_string(p.program) + " " + listedName(p.name));
        }
        EXPECT_EQ(reaper, expectedReaper) << list.what;

        // Cubase: the header, one group per bank, "[p2, P, 0, N] name", [end].
        const std::vector<std::string> cubase = linesOf(cubaseScript(list.banks));
        // Must stop the test on failure, since front() and back() on an empty vector are
        // undefined.
        ASSERT_GE(cubase.size(), 12u) << list.what;
        EXPECT_EQ(cubase.front(), "[cubase parse file]") << list.what;
        EXPECT_EQ(cubase.back(), "[end]") << list.what;
        std::vector<std::string> groups;
        std::size_t patches = 0;
        for (const std::string& line : cubase) {
            if (line.rfind("[g1] ", 0) == 0) groups.push_back(line);
            if (line.rfind("[p2, ", 0) == 0) ++patches;
        }
        EXPECT_EQ(groups.size(), list.banks.size()) << list.what;
        EXPECT_EQ(patches, programs) << list.what;
        // Only the last program of the last bank is compared in full; the counts above cover the
        // rest. For the partial bank that line starts with "[p2, 127, 0, 1]".
        EXPECT_NE(std::find(cubase.begin(), cubase.end(),
                            "[p2, " + std::to_string(list.banks.back().programs.back().program) + ", 0, " +
                                std::to_string(list.banks.back().bank) + "] " +
                                listedAsciiName(list.banks.back().programs.back().name)),
                  cubase.end())
            << list.what;

        // MIDNAM: a PatchBank and a PatchNameList per bank, a Patch per program.
        const std::string xml = midnamDocument(list.banks);
        // Counts by plain text search. The blank or attribute after each tag name matters: "<Patch
        // Number=" does not match "<PatchBank " or "<PatchNameList ".
        const auto count = [&xml](const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = xml.find(what); at != std::string::npos; at = xml.find(what, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("<PatchBank "), list.banks.size()) << list.what;
        EXPECT_EQ(count("<PatchNameList "), list.banks.size()) << list.what;
        EXPECT_EQ(count("<Patch Number="), programs) << list.what;
        // One for each MIDI channel, however many banks the list has.
        EXPECT_EQ(count("<AvailableChannel "), 16u) << list.what;
    }
}

TEST(DawNames, NamesAreWrittenAsTheSynthShowsThemAndEscapedByEachFormatsRules) {
    const struct {
        std::string stored;
        std::string shown;  // the text and REAPER lists, in UTF-8
        std::string ascii;  // Cubase's script
        std::string xml;    // the MIDNAM attribute, in UTF-8
    } cases[] = {
        {"Strings & Pads  ", "Strings & Pads", "Strings & Pads", "Strings &amp; Pads"},
        {"<Lead> \"Big\" 'A'", "<Lead> \"Big\" 'A'", "<Lead> \"Big\" 'A'", "&lt;Lead&gt; &quot;Big&quot; &apos;A&apos;"},
        // Control characters as "?" everywhere; a byte above them as its
        // character where the format holds it, else "?" too.
        {std::string("Tab\there\x7F\x85\xE9"), "Tab?here??\u00E9", "Tab?here???", "Tab?here??\u00E9"},
        {"                ", "", "", ""},
    };
    for (const auto& c : cases) {
        // Bank 2, program 4: "C-5" where numbers count from 1, and a plain 4 where they count from
        // 0.
        const NameList list{{2, {{4, c.stored}}}};
        EXPECT_EQ(plainNames(list), "C-5 " + c.shown + "\n") << c.shown;
        // The leading line end ties the 4 to the start of a line, so "14 " could not match, and
        // the closing one shows that no padding is left after the name. A name of blanks only
        // still keeps the space after the number.
        EXPECT_NE(reabankFile(list).find("\n4 " + c.shown + "\n"), std::string::npos) << c.shown;
        EXPECT_NE(cubaseScript(list).find("[p2, 4, 0, 2] " + c.ascii + "\n"), std::string::npos) << c.shown;
        EXPECT_NE(midnamDocument(list).find("<Patch Number=\"C-5\" Name=\"" + c.xml + "\" ProgramChange=\"4\"/>"),
                  std::string::npos)
            << c.shown;
    }
}

}  // namespace
}  // namespace orbelune::exporting
