// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/dumps.h"
#include "tools/comparison.h"
#include "tools/renamer.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using sysex::DumpKind;
using testing::Bytes;

// Compares two banks, or two rows of slots, and checks what is reported for each position. The
// sound and the name of a test program are chosen separately, so a case can change one and keep
// the other. Positions are matched index against index; apart from that, the moved list tells
// which sounds of B stand at another place in A. Both compareBanks and compareSlots return this
// same pair of results.
Bytes sound(std::uint8_t which, std::string_view name, std::uint8_t number = 0) {
    return testing::withSound(testing::programRecord(0, number, 0, name), which);
}

Bytes bankOf(std::initializer_list<Bytes> records) { return testing::joined(records); }

// Keeps the order but drops the position numbers. Slots empty on both sides are not reported, so
// an index in this list need not be a slot number.
std::vector<PositionMatch> matches(const Comparison& c) {
    std::vector<PositionMatch> all;
    for (const auto& p : c.positions) all.push_back(p.match);
    return all;
}

TEST(Compare, TellsEachPositionWhatItHolds) {
    using enum PositionMatch;
    const struct {
        const char* what;
        Bytes a, b;
        std::vector<PositionMatch> expected;
    } cases[] = {
        {"identical", bankOf({sound(1, "One"), sound(2, "Two")}), bankOf({sound(1, "One"), sound(2, "Two")}),
         {Same, Same}},
        {"renamed", bankOf({sound(1, "One")}), bankOf({sound(1, "Uno")}), {RenamedOnly}},
        {"another sound, same name", bankOf({sound(1, "One")}), bankOf({sound(9, "One")}), {Different}},
        {"A longer", bankOf({sound(1, "One"), sound(2, "Two")}), bankOf({sound(1, "One")}), {Same, OnlyInA}},
        {"B longer", bankOf({sound(1, "One")}), bankOf({sound(1, "One"), sound(3, "Three")}), {Same, OnlyInB}},
        {"re-banked and renumbered only", bankOf({sound(1, "One", 0)}), [] {
             // Program number and bank byte do not belong to the sound: 77 against 0 and bank 6
             // against bank 0 still count as the same.
             Bytes b = sound(1, "One", 77);
             b[model::kBankOffset] = 6;
             return b;
         }(), {Same}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matches(compareBanks(model::Bank::fromDump(c.a), model::Bank::fromDump(c.b))), c.expected) << c.what;
    }
}

TEST(Compare, FindsSoundsOfBThatStandElsewhereInA) {
    const Bytes a = bankOf({sound(1, "One"), sound(2, "Two"), sound(3, "Three")});
    // Sound 3 is at position 2 in A and at 0 here, so it has moved in spite of its new name. Sound
    // 2 kept its place and sound 7 is not in A, so neither is listed.
    const Bytes b = bankOf({sound(3, "Drei"), sound(2, "Two"), sound(7, "New")});
    const Comparison c = compareBanks(model::Bank::fromDump(a), model::Bank::fromDump(b));
    ASSERT_EQ(c.moved.size(), 1u);
    EXPECT_EQ(c.moved[0].positionB, 0u);
    EXPECT_EQ(c.moved[0].positionA, 2u);
    // Names come back filled up to sixteen characters, and both are given even where the sounds
    // differ.
    EXPECT_EQ(c.positions[0].nameA, "One             ");
    EXPECT_EQ(c.positions[0].nameB, "Drei            ");
}

TEST(Compare, AnEditBufferIsOneProgram) {
    const Bytes buffer = testing::editBuffer("Edited Sound");
    const Bytes program = testing::programRecord(0, 0, 0, "Edited Sound");
    // The two messages are of different kinds, yet the program in them is the same and must
    // compare as such.
    EXPECT_EQ(matches(compareBanks(model::Bank({model::Program::fromMessage(buffer)}), model::Bank::fromDump(program))),
              std::vector<PositionMatch>{PositionMatch::Same});
}

// The bank editor against the synth: slot k against slot k, gaps and all.
TEST(Compare, SetsSlotAgainstSlotWithGapsOnEitherSide) {
    using enum PositionMatch;
    const auto slot = [](std::uint8_t which, std::string_view name) {
        return Slot(Program::fromMessage(sound(which, name)));
    };
    // Slot 2 is empty on both sides and is left out. The others give: 0 the same, 1 only in the
    // synth, 3 renamed from Four to Vier, 4 only here.
    const std::vector<Slot> synth{slot(1, "One"), slot(2, "Two"), std::nullopt, slot(4, "Four"), std::nullopt};
    const std::vector<Slot> here{slot(1, "One"), std::nullopt, std::nullopt, slot(4, "Vier"), slot(2, "Two")};
    const Comparison c = compareSlots(synth, here);
    EXPECT_EQ(matches(c), (std::vector<PositionMatch>{Same, OnlyInA, RenamedOnly, OnlyInB}));
    std::vector<std::size_t> positions;
    for (const auto& p : c.positions) positions.push_back(p.position);
    EXPECT_EQ(positions, (std::vector<std::size_t>{0, 1, 3, 4}));
    // Two is reported twice: slot 4 counts as present only in B, and the moved list adds that the
    // same sound stands at slot 1 of A.
    ASSERT_EQ(c.moved.size(), 1u);
    EXPECT_EQ(c.moved[0].positionB, 4u);
    EXPECT_EQ(c.moved[0].positionA, 1u);
}

}  // namespace
}  // namespace orbelune::tools
