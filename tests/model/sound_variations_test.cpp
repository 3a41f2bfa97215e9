// SPDX-License-Identifier: MIT
#include "model/sound_variations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "model/seeded_random.h"
#include "model/sound_distance.h"
#include "support/dumps.h"

namespace orbelune::model {
namespace {

Program programOf(const testing::Bytes& record) { return Program::fromMessage(record); }

// A sound of values within the table's ranges, differing from parameter to
// parameter, labelled and not.
Program source() {
    Program program = programOf(testing::withCategory(testing::programRecord(3, 7, 0, "Brass Set 1"), 4));
    for (std::size_t number = 0; number <= kLastSoundParameter; ++number) {
        const Parameter& parameter = parameterTable()[number];
        (void)program.setParameter(number, static_cast<std::uint8_t>(
                                               parameter.min + (number * 37) % (parameter.max - parameter.min + 1)));
    }
    return program;
}

// The same with the bytes the test records hold, many outside their range.
Program sourceOfAnyBytes() {
    return programOf(testing::withCategory(testing::programRecord(3, 7, 0, "Brass Set 1"), 4));
}

std::uint8_t at(const Program& program, std::size_t number) { return *program.dataByte(number); }

// SplitMix64's first outputs for seed 0, as every implementation of it gives.
TEST(SeededRandom, DrawsSplitMix64) {
    SeededRandom numbers(0);
    EXPECT_EQ(numbers.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(numbers.next(), 0x6E789E6AA1B965F4ULL);
    SeededRandom small(7);
    for (int k = 0; k < 1000; ++k) {
        const std::int64_t drawn = small.between(-3, 3);
        ASSERT_GE(drawn, -3);
        ASSERT_LE(drawn, 3);
    }
    EXPECT_FALSE(small.chance(0));
    EXPECT_TRUE(small.chance(10000));
}

// The same bytes on every machine: a few values of one variation, pinned.
TEST(Mutation, GivesTheSameBytesForOneSeedEverywhere) {
    const Program variation = mutated(source(), MutationAmount{2500}, ParameterLocks{}, 20270102);
    // From 0, 4, 185, 163, 237, 109, 1, 232 and 0.
    const std::vector<std::pair<std::size_t, int>> pinned = {{0, 10},    {2, 4},    {5, 207}, {39, 179}, {41, 208},
                                                             {100, 109}, {117, 0},  {200, 235}, {222, 0}};
    for (const auto& [number, value] : pinned) EXPECT_EQ(at(variation, number), value) << number;
    EXPECT_EQ(mutated(source(), MutationAmount{2500}, ParameterLocks{}, 20270102).bytes(), variation.bytes());
    EXPECT_NE(mutated(source(), MutationAmount{2500}, ParameterLocks{}, 20270103).bytes(), variation.bytes());
}

// Every parameter within its bound and its range, labelled values only
// among labels, locked ones, values outside their range and everything but
// the sound kept, for many seeds and amounts; none changed at 0.
TEST(Mutation, KeepsEveryValueWithinItsBoundAndTheLocksAsTheyAre) {
    ParameterLocks locks;
    ASSERT_TRUE(locks.lock("vcf"));
    ASSERT_TRUE(locks.lock("LFO 1 waveform"));
    const std::vector<Parameter>& table = parameterTable();
    std::size_t labelledChanged = 0;
    std::size_t rangeChanged = 0;
    std::size_t kept = 0;
    for (const Program& from : {source(), sourceOfAnyBytes()}) {
    for (const int amount : {0, 100, 2500, 10000}) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            const Program variation = mutated(from, MutationAmount{amount}, locks, seed);
            ASSERT_EQ(variation.name(), from.name());
            ASSERT_EQ(variation.category(), from.category());
            for (std::size_t number = 223; number < from.dataSize(); ++number) {
                ASSERT_EQ(variation.dataByte(number), from.dataByte(number)) << number;
            }
            for (std::size_t number = 0; number <= kLastSoundParameter; ++number) {
                const Parameter& parameter = table[number];
                const int before = at(from, number);
                const int after = at(variation, number);
                SCOPED_TRACE(::testing::Message() << parameter.name << " amount " << amount << " seed " << seed);
                if (locks.isLocked(number) || amount == 0 ||
                    (!parameter.inRange(before) && !isLabelledValue(parameter, before))) {
                    ASSERT_EQ(after, before);
                    kept += !locks.isLocked(number) && amount != 0;
                } else if (isLabelledValue(parameter, before)) {
                    ASSERT_TRUE(isLabelledValue(parameter, after));
                    labelledChanged += after != before;
                } else {
                    const int steps = (amount * (parameter.max - parameter.min) + 5000) / 10000;
                    ASSERT_GE(after, parameter.min);
                    ASSERT_LE(after, parameter.max);
                    ASSERT_LE(std::abs(after - before), steps);
                    rangeChanged += after != before;
                }
            }
        }
    }
    }
    // The cases ran: both kinds of value did change somewhere.
    EXPECT_GT(labelledChanged, 100u);
    EXPECT_GT(rangeChanged, 1000u);
    EXPECT_GT(kept, 0u);  // values outside their range, left as they were
    EXPECT_TRUE(locks.isLocked(39));   // VCF cutoff
    EXPECT_TRUE(locks.isLocked(2));    // LFO 1 waveform
    EXPECT_FALSE(locks.isLocked(0));
}

TEST(Mutation, LocksSectionsAndParametersByTheirNames) {
    ParameterLocks locks;
    EXPECT_FALSE(locks.lock("no such thing"));
    EXPECT_FALSE(locks.lock("Category"));
    EXPECT_TRUE(locks.none());
    EXPECT_TRUE(locks.lock("41"));
    EXPECT_TRUE(locks.isLocked(41));
    EXPECT_TRUE(locks.lock("osc 2"));
    EXPECT_TRUE(locks.isLocked(26));  // OSC 2 level
    EXPECT_FALSE(locks.isLocked(25)); // OSC 1's
}

TEST(Mutation, ReadsAnAmountOfAPercentToAHundredth) {
    EXPECT_EQ(mutationAmountOf("30")->hundredths, 3000);
    EXPECT_EQ(mutationAmountOf("12.5")->hundredths, 1250);
    EXPECT_EQ(mutationAmountOf("0.25")->hundredths, 25);
    EXPECT_EQ(mutationAmountOf("100")->hundredths, 10000);
    for (const char* refused : {"", "100.01", "-1", "1.234", "abc", "1e2", "."}) {
        EXPECT_FALSE(mutationAmountOf(refused)) << refused;
    }
}

TEST(Mutation, NamesAVariationAfterItsSourceWithinSixteenCharacters) {
    EXPECT_EQ(variationName("Brass Set 1     ", 1), "Brass Set 1 ~1");
    EXPECT_EQ(variationName("Sixteen Chars Nm", 12), "Sixteen Char ~12");
    EXPECT_EQ(variationName("Pad Of Warm Air ", 128), "Pad Of Warm ~128");
    EXPECT_EQ(variationName("", 3), " ~3");
}

// At 0 a's sound, at 1 b's, with a's name and category; at the middle
// worked by hand, a half towards b.
TEST(Blend, GoesFromOneSoundToTheOther) {
    const Program a = source();
    const Program b = programOf(testing::withCategory(testing::programOfSettings(1, "Other",
                                                                                 {{39, 21}, {41, 10}, {2, 3}}), 9));
    const auto sound = [](const Program& program) { return soundBytesOf(program); };
    EXPECT_EQ(sound(blended(a, b, *blendPointOf("0"), {})), sound(a));
    EXPECT_EQ(sound(blended(a, b, *blendPointOf("1"), {})), sound(b));
    EXPECT_EQ(blended(a, b, *blendPointOf("1"), {}).name(), a.name());
    EXPECT_EQ(blended(a, b, *blendPointOf("1"), {}).category(), a.category());

    Program low = a;
    (void)low.setParameter(39, 10);  // VCF cutoff, 0 to 255 without labels
    (void)low.setParameter(41, 21);  // VCF resonance
    (void)low.setParameter(2, 1);    // LFO 1 waveform: every value labelled
    const Program middle = blended(low, b, *blendPointOf("0.5"), {});
    EXPECT_EQ(at(middle, 39), 16);  // 15.5 towards 21
    EXPECT_EQ(at(middle, 41), 15);  // 15.5 towards 10
    EXPECT_EQ(at(middle, 2), 3);    // b's from the middle
    EXPECT_EQ(at(blended(low, b, *blendPointOf("0.499999"), {}), 2), 1);
    EXPECT_EQ(at(blended(low, b, *blendPointOf("0.25"), {}), 39), 13);  // 12.75

    ParameterLocks vcf;
    ASSERT_TRUE(vcf.lock("VCF"));
    const Program kept = blended(low, b, *blendPointOf("1"), vcf);
    EXPECT_EQ(at(kept, 39), 10);
    EXPECT_EQ(at(kept, 2), 3);
}

// Step K of K steps at (K - 1) / (K - 1), each named as variation K is, so
// that a bank of them tells its steps apart.
TEST(Blend, StepsFromOneSoundToTheOtherNamedOneByOne) {
    const Program a = programOf(testing::programOfSettings(0, "Brass Set 1", {{39, 120}}));
    const Program b = programOf(testing::programOfSettings(1, "Warm Pad", {{39, 20}}));
    const std::vector<Program> steps = blendSteps(a, b, 5, {});
    ASSERT_EQ(steps.size(), 5u);
    const char* names[] = {"Brass Set 1 ~1  ", "Brass Set 1 ~2  ", "Brass Set 1 ~3  ", "Brass Set 1 ~4  ",
                           "Brass Set 1 ~5  "};
    const int cutoffs[] = {120, 95, 70, 45, 20};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(steps[k].name(), names[k]);
        EXPECT_EQ(at(steps[k], 39), cutoffs[k]) << k;
    }
    EXPECT_EQ(soundBytesOf(steps.front()), soundBytesOf(a));
    EXPECT_EQ(soundBytesOf(steps.back()), soundBytesOf(b));
}

TEST(Blend, ReadsWhereItStandsToAMillionth) {
    EXPECT_EQ(blendPointOf("0.5")->numerator, 500000);
    EXPECT_EQ(blendPointOf(".25")->numerator, 250000);
    EXPECT_EQ(blendPointOf("1")->numerator, 1000000);
    for (const char* refused : {"", "1.000001", "-0.5", "0.1234567", "half"}) {
        EXPECT_FALSE(blendPointOf(refused)) << refused;
    }
}

}  // namespace
}  // namespace orbelune::model
