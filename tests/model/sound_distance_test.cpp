// SPDX-License-Identifier: MIT
#include "model/sound_distance.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "support/dumps.h"

namespace orbelune::model {
namespace {

using Settings = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Every parameter 0: nothing gated on, so 105 parameters count.
SoundBytes soundWith(const Settings& settings) {
    // The array starts zeroed, and at() throws for a number past the sound parameters instead of
    // writing outside it.
    SoundBytes sound{};
    for (const auto& [number, value] : settings) sound.at(number) = value;
    return sound;
}

// A double, so that quotients such as 1 / kAlways are not cut to 0.
constexpr double kAlways = 105;

TEST(SoundDistance, WorkedByHand) {
    // The distance is the sum of the differences over the number of parameters that count. A range
    // value adds its difference over its range, at most 1: cutoff 0 and 51 of 255 add 0.2.
    // Differing values add 1 when either is labelled. A part in use in either sound enlarges the
    // divisor: 37 for the sequencer, 9 for the arpeggiator, 3 for a routed mod slot; an effect
    // adds 12 when both sounds have the same one. So the arpeggiator on in one sound, with its
    // tempo 51 apart, gives (1 + 0.2) / 114.
    const struct {
        const char* what;
        Settings a;
        Settings b;
        double distance;
    } cases[] = {
        {"the same sound", {{39, 80}}, {{39, 80}}, 0},
        {"a range value: VCF cutoff 0 and 51 of 0..255", {}, {{39, 51}}, 0.2 / kAlways},
        {"a labelled value: LFO 1 key sync Off and On", {}, {{3, 1}}, 1 / kAlways},
        {"values inside a run counted in their label: LFO 1 spread 9 and 60", {{5, 10}}, {{5, 61}}, 0.2 / kAlways},
        {"a run's values beside a labelled one: LFO 1 Mono and spread 1", {{5, 1}}, {{5, 2}}, 1 / kAlways},
        {"half a small range: pitch bend up 0 and 12 of 0..24", {}, {{36, 12}}, 0.5 / kAlways},
        {"a value past the range counts at most 1", {}, {{36, 30}}, 1 / kAlways},
        {"two parameters add up", {}, {{39, 51}, {36, 12}}, 0.7 / kAlways},

        {"the sequencer off in both: its slew does not count", {}, {{122, 255}}, 0},
        {"the sequencer on in one: its switch, settings and steps count",
         {},
         {{117, 1}, {122, 255}},
         2 / (kAlways + 37)},
        {"a sequencer step's skip is a label", {{117, 1}, {123, 1}}, {{117, 1}, {123, 0}}, 1 / (kAlways + 37)},
        {"the arpeggiator off in both: its tempo does not count", {{157, 51}}, {}, 0},
        {"the arpeggiator on in one: its tempo is a range value", {}, {{155, 1}, {157, 51}}, 1.2 / (kAlways + 9)},

        {"a mod slot routed in one: source, destination and amount count",
         {{93, 1}, {94, 20}, {95, 128}},
         {{95, 128}},
         2 / (kAlways + 3)},
        {"a mod slot with a source and no destination does not count", {{96, 1}, {98, 200}}, {}, 0},
        {"a mod slot routed in both counts its amount", {{99, 2}, {100, 20}, {101, 0}}, {{99, 2}, {100, 20}, {101, 51}},
         0.2 / (kAlways + 3)},

        {"the same effect in both: its parameters count", {{166, 1}}, {{166, 1}, {167, 51}}, 0.2 / (kAlways + 12)},
        {"different effects: the algorithm counts, its parameters do not",
         {{179, 1}},
         {{179, 2}, {180, 51}},
         1 / kAlways},
        {"no effect in either: its parameters do not count", {{193, 51}}, {}, 0},
        {"algorithms 8 to 19 have names: labelled values", {{205, 8}}, {{205, 12}}, 1 / kAlways},
        {"an effect's output gain always counts", {}, {{218, 75}}, 0.5 / kAlways},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both orders must agree because a switched part counts when either sound has it on, and
        // the prepared DistanceFrom must match the plain call.
        EXPECT_DOUBLE_EQ(soundDistance(soundWith(c.a), soundWith(c.b)), c.distance);
        EXPECT_DOUBLE_EQ(soundDistance(soundWith(c.b), soundWith(c.a)), c.distance);
        EXPECT_DOUBLE_EQ(DistanceFrom(soundWith(c.a)).to(soundWith(c.b)), c.distance);
    }
}

TEST(SoundDistance, OnlyLabelsOfOneValueMakeAValueLabelled) {
    const std::vector<Parameter>& table = parameterTable();
    EXPECT_TRUE(isLabelledValue(table[3], 0));     // 0=Off
    EXPECT_TRUE(isLabelledValue(table[5], 1));     // 1=Mono
    EXPECT_FALSE(isLabelledValue(table[5], 2));    // 2..255=Spread 1..254
    EXPECT_TRUE(isLabelledValue(table[123], 0));   // 0=skip step
    EXPECT_FALSE(isLabelledValue(table[123], 1));  // 1..255=-127..+127
    EXPECT_FALSE(isLabelledValue(table[119], 0));  // 0..31=1..32 steps
    EXPECT_FALSE(isLabelledValue(table[39], 0));   // no labels
}

TEST(SoundDistance, IsZeroForOneSoundWhateverTheNamesAndCategories) {
    const Program a = Program::fromMessage(testing::withCategory(testing::programRecord(0, 3, 0, "Brass Set 1"), 2));
    const Program b = Program::fromMessage(testing::withCategory(testing::programRecord(5, 90, 4, "Other name"), 7));
    EXPECT_EQ(soundDistance(a, b), 0.0);
    const Program otherSound = Program::fromMessage(testing::withSound(testing::programRecord(0, 3), 9));
    EXPECT_GT(soundDistance(a, otherSound), 0.0);
}

TEST(SoundDistance, IsSymmetricWithinZeroToOneAndTheSameByLookup) {
    // The seed fixes the generator, but the standard leaves the distributions' results to each
    // library, so the checks below must hold for whatever sounds are drawn.
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> flip(0, 3);
    const auto randomSound = [&] {
        SoundBytes sound;
        for (std::uint8_t& value : sound) value = static_cast<std::uint8_t>(byte(random));
        // Switches on and off often enough that every gate goes both ways.
        for (const std::size_t on : {117, 155}) sound[on] = static_cast<std::uint8_t>(flip(random) & 1);
        // Four possible algorithms per slot make equal, different and absent effects all common.
        // The stride of 13 is the algorithm plus its twelve parameters.
        for (std::size_t slot = 0; slot < 4; ++slot) sound[166 + 13 * slot] = static_cast<std::uint8_t>(flip(random));
        for (std::size_t slot = 0; slot < 8; ++slot) {
            if (flip(random) == 0) sound[93 + 3 * slot] = 0;
        }
        return sound;
    };
    int ran = 0;
    int farForSure = 0;
    for (int pair = 0; pair < 500; ++pair) {
        const SoundBytes a = randomSound();
        // Every fifth pair is a sound with itself, 100 of the 500, to reach the distance 0 that
        // random draws would hardly give.
        const SoundBytes b = pair % 5 == 0 ? a : randomSound();
        const double distance = soundDistance(a, b);
        EXPECT_EQ(soundDistance(a, a), 0.0);
        EXPECT_EQ(soundDistance(b, a), distance);
        const DistanceFrom from(a);
        EXPECT_EQ(from.to(b), distance);
        // The rough distance may miss by kRoughness either way, so couldBeWithin has to allow for
        // that: at a limit equal to the true distance it must still say yes.
        EXPECT_NEAR(from.roughlyTo(b.data()), distance, DistanceFrom::kRoughness);
        // Never sure of a pair farther than it is.
        EXPECT_TRUE(from.couldBeWithin(b.data(), distance));
        // Counts the pairs the quick check rules out at 0.02. The 100 identical pairs must not be
        // among them, so the bound of 300 at the end asks for more than three quarters of the
        // other 400, and fails a check that says yes to everything.
        farForSure += !from.couldBeWithin(b.data(), 0.02);
        EXPECT_GE(distance, 0.0);
        EXPECT_LE(distance, 1.0);
        if (pair % 5 == 0) {
            EXPECT_EQ(distance, 0.0);
        }
        ++ran;
    }
    EXPECT_EQ(ran, 500);
    EXPECT_GT(farForSure, 300);
}

TEST(SoundDistance, ReadsOnlyTheSoundOfTheData) {
    std::vector<std::uint8_t> data(245, 7);
    const SoundBytes sound = soundBytesOf(data);
    EXPECT_EQ(sound[kLastSoundParameter], 7);
    // Data that stop short read as 0 from there on.
    const SoundBytes shortOne = soundBytesOf(std::span<const std::uint8_t>(data).first(100));
    // The span ends after byte 99, so 99 is the last value taken from the data and 100 the first
    // one filled in.
    EXPECT_EQ(shortOne[99], 7);
    EXPECT_EQ(shortOne[100], 0);
}

}  // namespace
}  // namespace orbelune::model
