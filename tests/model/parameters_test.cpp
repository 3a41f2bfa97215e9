// SPDX-License-Identifier: MIT
#include "model/parameters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "support/captured_program.h"
#include "support/dumps.h"
#include "support/three_sounds.h"

namespace orbelune::model {
namespace {

// at() throws for a number past the end of the table, so a wrong number in a case fails the test
// instead of reading beyond it.
const Parameter& parameter(std::size_t number) { return parameterTable().at(number); }

// A parameter's number is also its index in the table and its byte in the program's data. Code
// that indexes the table by number depends on this order.
TEST(ParameterTable, HoldsEveryDataByteInOrderUnderUniqueNames) {
    const std::vector<Parameter>& table = parameterTable();
    // The sizes must match before the loop means anything, so a failure here ends the test.
    ASSERT_EQ(table.size(), 245U);
    std::set<std::string> names;
    for (std::size_t n = 0; n < table.size(); ++n) {
        EXPECT_EQ(table[n].number, n);
        EXPECT_EQ(parameterSections().at(table[n].sectionIndex), table[n].section);
        // insert() gives false for a name already in the set. Names have to be unique because
        // findParameter looks parameters up by them.
        EXPECT_TRUE(names.insert(table[n].name).second) << table[n].name;
    }
}

// Sections are not unbroken runs of numbers: 38 goes back to OSC 1 after the pitch bend, 91 to the
// portamento, and 218 to FX 1 after FX 4. The cases therefore sit largely at the first and last
// number of a run, where a row put in the wrong section would show.
TEST(ParameterTable, PutsEachParameterInItsSection) {
    const struct {
        std::size_t number;
        const char* section;
        const char* name;
    } cases[] = {
        {0, "LFO 1", "LFO 1 rate"},           {6, "LFO 1", "LFO 1 slew"},
        {7, "LFO 2", "LFO 2 rate"},           {13, "LFO 2", "LFO 2 slew"},
        {14, "OSC 1", "OSC 1 octave range"},  {15, "OSC 2", "OSC 2 octave range"},
        {32, "OSC 2", "OSC 2 pitch mod source"}, {33, "Noise", "Noise level"},
        {34, "Portamento", "Portamento time"}, {36, "Pitch bend", "Pitch bend up range"},
        {38, "OSC 1", "OSC 1 pitch mod target"}, {39, "VCF", "VCF cutoff"},
        {40, "HPF", "HPF cutoff"},            {52, "VCF", "VCF bass boost"},
        {53, "VCA envelope", "VCA envelope attack"}, {61, "VCA envelope", "VCA envelope release curve"},
        {62, "VCF envelope", "VCF envelope attack"}, {70, "VCF envelope", "VCF envelope release curve"},
        {71, "Mod envelope", "Mod envelope attack"}, {79, "Mod envelope", "Mod envelope release curve"},
        {80, "VCA", "VCA level (program volume)"}, {82, "VCA", "VCA envelope velocity sensitivity"},
        {83, "Voice", "Voice pan spread"},    {88, "Drift", "Oscillator drift"},
        {90, "Drift", "Drift rate"},          {91, "Portamento", "Portamento balance OSC1/OSC2"},
        {92, "Voice", "Oscillator reset on key down"}, {93, "Mod matrix 1", "Mod matrix 1 source"},
        {95, "Mod matrix 1", "Mod matrix 1 amount"}, {96, "Mod matrix 2", "Mod matrix 2 source"},
        {116, "Mod matrix 8", "Mod matrix 8 amount"}, {117, "Control sequencer", "Control sequencer on"},
        {154, "Control sequencer", "Control sequencer step 32"}, {155, "Arpeggiator", "Arpeggiator on"},
        {164, "Arpeggiator", "Arpeggiator octave range"}, {165, "FX routing", "FX routing mode"},
        {166, "FX 1", "FX 1 algorithm"},      {178, "FX 1", "FX 1 parameter 12"},
        {179, "FX 2", "FX 2 algorithm"},      {217, "FX 4", "FX 4 parameter 12"},
        {218, "FX 1", "FX 1 output gain"},    {221, "FX 4", "FX 4 output gain"},
        {222, "FX routing", "FX mode"},       {223, "Name", "Name character 1"},
        {239, "Name", "Name byte 17"},        {240, "Category", "Category"},
        {241, "Undocumented", "Undocumented byte 241"}, {244, "Undocumented", "Undocumented byte 244"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(parameter(c.number).section, c.section);
        EXPECT_EQ(parameter(c.number).name, c.name);
    }
}

// Three records are read through the whole path, from message to program to shown text. Among the
// conversions, 201 - 128 gives +73 for an amount, 14 gives 15 steps, and 120 + 20 gives 140 BPM.
TEST(ParameterValues, ReadProgramsAsTheSynthShowsThem) {
    const Program choir = Program::fromMessage(testing::choirRecord());
    const Program bass = Program::fromMessage(testing::synthBassRecord());
    const Program snare = Program::fromMessage(testing::snareDrumRecord());
    const struct {
        const Program* program;
        std::size_t number;
        int value;
        const char* text;
    } cases[] = {
        {&choir, 0, 101, "101"},          {&choir, 2, 1, "Triangle"},       {&choir, 39, 101, "101"},
        {&choir, 85, 0, "Poly"},          {&choir, 95, 201, "+73"},          {&choir, 166, 10, "Chorus"},
        {&choir, 179, 17, "Chorus-D"},          {&choir, 223, 'C', "C"},           {&choir, 240, 2, "Pad"},
        {&choir, 241, 128, "128"},        {&bass, 0, 133, "133"},            {&bass, 5, 1, "Mono"},
        {&bass, 14, 0, "16ft"},           {&bass, 39, 52, "52"},             {&bass, 85, 4, "Unison 6"},
        {&bass, 240, 1, "Bass"},          {&snare, 39, 216, "216"},          {&snare, 85, 10, "Mono 6"},
        {&snare, 119, 14, "15 steps"},    {&snare, 123, 128, "0"},           {&snare, 157, 120, "140 BPM"},
        {&snare, 218, 100, "100"},        {&snare, 240, 10, "Perc"},         {&snare, 239, ' ', "32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::vector<ParameterValue> values = parametersOf(*c.program);
        // parametersOf gives one entry for each table row, in the table's order, so the
        // parameter's number can index the result.
        ASSERT_EQ(values.size(), 245U);
        // The entry points at the table's own row and not at a copy, so the addresses are
        // compared.
        EXPECT_EQ(values[c.number].parameter, &parameter(c.number));
        EXPECT_EQ(values[c.number].value, c.value);
        EXPECT_EQ(values[c.number].text, c.text);
    }
    EXPECT_EQ(categoryText(bass), "Bass");
}

TEST(ParameterValues, ShowLabelsRunsAndBipolarValues) {
    // Several texts are counted from an offset: 5 shows Spread n for n + 1, 162 shows User n for n
    // + 32, and 120 adds 50 to give a percentage. A step at 123 is its value less 128, except that
    // 0 means skip, so the lowest number shown is -127. A value with no label, such as 7 for the
    // waveform, falls back to its digits.
    const struct {
        std::size_t number;
        int value;
        const char* text;
    } cases[] = {
        {2, 6, "Sample and glide"}, {2, 7, "7"},            {5, 0, "Poly"},        {5, 2, "Spread 1"},
        {5, 255, "Spread 254"},     {95, 128, "0"},          {95, 130, "+2"},       {95, 0, "-128"},
        {83, 120, "-8"},            {119, 0, "1 steps"},     {120, 25, "75%"},      {163, 0, "50%"},
        {123, 0, "skip step"},      {123, 1, "-127"},        {123, 255, "+127"},    {162, 33, "User 1"},
        {162, 64, "User 32"},       {166, 35, "Vintage Pitch"}, {205, 20, "Auto Pan"}, {115, 129, "FX 4 level"},
        {114, 24, "Expression"},    {114, 25, "25"},         {223, 127, "127"},     {240, 16, "User 4"},
        {240, 17, "17"},            {36, 12, "12 semitones"}, {157, 0, "20 BPM"},    {39, 255, "255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parameter(c.number).textOf(c.value), c.text) << c.number << " = " << c.value;
    }
}

// Spaces around the text and the case of letters are ignored, but a name must be complete: a
// beginning such as "VCF cut" finds nothing. Digits are read as the parameter's number, leading
// zeros included, and 245 is already past the end. What is not found gives a null pointer, which
// callers have to check.
TEST(ParameterLookup, FindsByNumberOrNameInAnyCase) {
    EXPECT_EQ(findParameter("39"), &parameter(39));
    EXPECT_EQ(findParameter("vcf cutoff"), &parameter(39));
    EXPECT_EQ(findParameter("  VCF CUTOFF "), &parameter(39));
    EXPECT_EQ(findParameter("244"), &parameter(244));
    EXPECT_EQ(findParameter("245"), nullptr);
    EXPECT_EQ(findParameter("000000039"), &parameter(39));
    EXPECT_EQ(findParameter("VCF cut"), nullptr);
    EXPECT_EQ(findParameter(""), nullptr);
}

TEST(ParameterLookup, TakesANumberInRangeOrALabel) {
    // The refusal names what the words need: the parameter and its range,
    // or the parameter's number and the text that is none of its values.
    const auto outOfRange = [](std::size_t number) {
        // The limits come from the table's row, so the expected failure follows the table if a
        // range is changed there.
        const Parameter& p = parameter(number);
        return ParameterFailure(reason::ValueOutOfRange{.parameter = p.name, .lowest = p.min, .highest = p.max});
    };
    const auto notAValue = [](std::size_t number, const char* text) {
        return ParameterFailure(reason::NotAValue{.parameterNumber = number, .text = text});
    };
    // Plain digits are taken as the stored value and other text as what the synth shows. So "3"
    // gives 3, "spread 4" gives 5 and "+2" gives 130. A number too high is out of range, while
    // text that is neither digits nor a label, "-1" for the cutoff included, is not a value.
    const struct {
        std::size_t number;
        const char* text;
        // Holds either the stored value or the exact failure wanted, and the loop below picks its
        // checks by which of the two it is.
        std::variant<int, ParameterFailure> expected;
    } cases[] = {
        {2, "triangle", 1},
        {2, "3", 3},
        {2, "7", outOfRange(2)},
        {2, "Triangel", notAValue(2, "Triangel")},
        {5, "spread 4", 5},
        {95, "+2", 130},
        {95, "-128", 0},
        {240, "PAD", 2},
        {240, "16", 16},
        {240, "17", outOfRange(240)},
        {39, "256", outOfRange(39)},
        // Decimal as typed: a leading zero is one more digit, however many.
        {39, "010", 10},
        {39, "08", 8},
        {39, "0000000120", 120},
        {39, "-1", notAValue(39, "-1")},
        {39, "1e2", notAValue(39, "1e2")},
        {223, "M", 'M'},
        {2, "1' OR '1'='1", notAValue(2, "1' OR '1'='1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = parseParameterValue(parameter(c.number), c.text);
        // The asserts must come before the value or the failure is taken out, as each exists in
        // just one of the two outcomes.
        if (std::holds_alternative<int>(c.expected)) {
            ASSERT_TRUE(value.ok());
            EXPECT_EQ(*value, std::get<int>(c.expected));
        } else {
            ASSERT_FALSE(value.ok());
            EXPECT_TRUE(value.failure() == std::get<ParameterFailure>(c.expected));
        }
    }
    // The range is the parameter's own, not another's.
    const Parameter& cutoff = parameter(39);
    // std::get throws if the failure is of another kind, so this checks the kind as well as the
    // limit.
    EXPECT_EQ(std::get<reason::ValueOutOfRange>(parseParameterValue(cutoff, "256").failure()).highest, cutoff.max);
}

// The range is walked from min to max for each row of the table, so a new label that repeats
// another of the same parameter, or that cannot be parsed, fails here.
TEST(ParameterLookup, ReadsBackEveryTextItShows) {
    // Plain digits are always the stored value; every other text names one
    // value only, so that what show prints, edit takes.
    for (const Parameter& p : parameterTable()) {
        for (int value = p.min; value <= p.max; ++value) {
            const std::string text = p.textOf(value);
            // Shown digits may differ from the stored value: an amount stored as 128 shows "0",
            // and typing "0" means the stored 0. Such texts cannot be read back to where they came
            // from, so they are passed over.
            if (text.find_first_not_of("0123456789") == std::string::npos) continue;
            const auto read = parseParameterValue(p, text);
            ASSERT_TRUE(read.ok()) << p.name << ": " << text;
            EXPECT_EQ(*read, value) << p.name << ": " << text;
        }
    }
}

// The data is stored packed, seven bytes to a group, with bit 7 of each held in the group's first
// byte. Changing one parameter therefore touches a byte shared with its neighbours, and this makes
// sure their bits survive.
TEST(SetParameter, ChangesItsOneDataByteAndNothingElse) {
    const Program original = testing::vibroPad();
    // The first and last byte of a packed group, and the edges of the data.
    for (const std::size_t number : {0U, 6U, 7U, 39U, 95U, 239U, 240U, 244U}) {
        // 0x7F and 0x80 lie on either side of bit 7: the first has just the low seven bits set,
        // the second just the shared one.
        for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t{0x7F}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            // Starting from a fresh copy each time keeps one change from hiding the next.
            Program changed = original;
            ASSERT_TRUE(changed.setParameter(number, value));
            const Bytes before = original.data();
            const Bytes after = changed.data();
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t n = 0; n < after.size(); ++n) {
                // The unpacked data is compared byte by byte: the one that was set has the new
                // value, the others their old ones.
                EXPECT_EQ(after[n], n == number ? value : before[n]) << "set " << number << ", byte " << n;
            }
            EXPECT_EQ(changed.bytes().size(), original.bytes().size());
        }
    }
    Program beyond = original;
    // 245 is the first number without a data byte. It is refused, and the program must be left
    // exactly as it was.
    EXPECT_FALSE(beyond.setParameter(245, 1));
    EXPECT_EQ(beyond, original);
}

// The result follows the table and not the order of the edits: 240, 39 and 2 are set in that order
// and listed as 2, 39, 240.
TEST(ParameterDifferences, ListWhatDiffersBySectionWithoutTheName) {
    const Program choir = Program::fromMessage(testing::choirRecord());
    EXPECT_TRUE(differingParameters(choir, choir).empty());

    Program other = choir;
    // The new name changes several data bytes, yet the list below has three entries and none of
    // them is from the name.
    other.setName("Another Name");
    ASSERT_TRUE(other.setParameter(240, 3));
    ASSERT_TRUE(other.setParameter(39, 120));
    ASSERT_TRUE(other.setParameter(2, 4));
    const std::vector<ParameterChange> differences = differingParameters(choir, other);
    ASSERT_EQ(differences.size(), 3U);
    EXPECT_EQ(differences[0].parameter->number, 2U);
    // "From" belongs to the first program given and "to" to the second, so swapping the arguments
    // would turn each change round.
    EXPECT_EQ(differences[0].from->text, "Triangle");
    EXPECT_EQ(differences[0].to->text, "Ramp down");
    EXPECT_EQ(differences[1].parameter->number, 39U);
    EXPECT_EQ(differences[1].from->value, 101);
    EXPECT_EQ(differences[1].to->value, 120);
    EXPECT_EQ(differences[2].parameter->number, 240U);
    EXPECT_EQ(differences[2].to->text, "Lead");
}

// The category has its own row outside the table, so the two must be kept alike by hand. A label
// changed in one place alone fails here.
TEST(Categories, AreTheSeventeenTheSynthShows) {
    // The category is read from its own row for speed; it is the table's row.
    const Parameter& category = categoryParameter();
    const Parameter& inTable = parameterTable()[kCategoryDataByte];
    EXPECT_EQ(category.number, inTable.number);
    EXPECT_EQ(category.name, inTable.name);
    EXPECT_EQ(category.section, inTable.section);
    // One value past the top is included, so that both rows also agree on what has no label: 17 is
    // shown as "17".
    for (int value = inTable.min; value <= inTable.max + 1; ++value) EXPECT_EQ(category.textOf(value), inTable.textOf(value));
    const std::vector<std::string> names = categoryNames();
    ASSERT_EQ(names.size(), kCategoryCount);
    EXPECT_EQ(names.front(), "None");
    EXPECT_EQ(names[1], "Bass");
    EXPECT_EQ(names[12], "Modular");
    EXPECT_EQ(names.back(), "User 4");
    // A category can be given by name in any case or by its number. A word that is no category is
    // refused as not a value, not turned into "None".
    EXPECT_EQ(*parseCategory("bass"), 1);
    EXPECT_EQ(*parseCategory("13"), 13);
    EXPECT_TRUE(std::holds_alternative<reason::NotAValue>(parseCategory("Strings").failure()));
    // Data too short to reach the category: nothing to show.
    const Bytes record = testing::programRecord(0, 0, 0, "Short");
    // Category byte 240 lies in the 35th packed group, past 34 * 8 = 272 packed bytes, so a record
    // cut to 200 bytes ends well before it.
    const Program cut(ProgramForm::ProgramDump, Bytes(record.begin(), record.begin() + 200));
    // No value is given here, which keeps a program without a category byte apart from one whose
    // category is stored as 0, "None".
    EXPECT_FALSE(categoryText(cut).has_value());
}

}  // namespace
}  // namespace orbelune::model
