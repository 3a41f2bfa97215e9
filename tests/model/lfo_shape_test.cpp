// SPDX-License-Identifier: MIT
#include "model/lfo_shape.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/dumps.h"

namespace orbelune::model {
namespace {

using Settings = std::vector<std::pair<std::size_t, std::uint8_t>>;

// As all other parameters are 0, an LFO has waveform 0, the sine, unless a case sets parameter 2
// or 9.
Program programWith(const Settings& settings) {
    Program program = Program::fromMessage(testing::programOfSettings(0, "LFOs"));
    for (const auto& [number, value] : settings) program.setParameter(number, value);
    return program;
}

// A point is a time from 0 to 1 within the cycle and a level from -1 to 1. An upright edge takes
// two points at the same time, as the square has at 0.5.
TEST(LfoShape, DrawsEachWaveformOverOneCycle) {
    const struct {
        const char* what;
        std::uint8_t waveform;
        std::vector<LfoPoint> cycle;
    } cases[] = {
        {"a triangle", 1, {{0, 0}, {0.25, 1}, {0.75, -1}, {1, 0}}},
        {"a square, its edge upright at half the cycle", 2, {{0, 1}, {0.5, 1}, {0.5, -1}, {1, -1}}},
        {"a ramp up", 3, {{0, -1}, {1, 1}}},
        {"a ramp down", 4, {{0, 1}, {1, -1}}},
        {"a value the table names no waveform for", 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LfoShape shape = lfoShape(programWith({{2, c.waveform}}), Lfo::One);
        // The stored number is kept even when it names no waveform: 7 comes back as 7, with an
        // empty cycle to draw.
        EXPECT_EQ(shape.waveform, c.waveform);
        EXPECT_EQ(std::vector<LfoPoint>(shape.cycle().begin(), shape.cycle().end()), c.cycle);
    }
}

TEST(LfoShape, DrawsASineSmoothAndTheSampledWaveformsHeldOrJoined) {
    const LfoShape sine = lfoShape(programWith({}), Lfo::One);
    // Thirty-three points make 32 equal pieces, so index 8 is a quarter of the cycle, where the
    // sine is highest, and index 24 three quarters, where it is lowest.
    ASSERT_EQ(sine.cycle().size(), 33U);
    EXPECT_EQ(sine.cycle().front(), (LfoPoint{0, 0}));
    EXPECT_DOUBLE_EQ(sine.cycle()[8].level, 1);
    EXPECT_DOUBLE_EQ(sine.cycle()[24].level, -1);

    const LfoShape held = lfoShape(programWith({{2, 5}}), Lfo::One);
    // Eight samples are each held for an eighth of the cycle, with a point at either end of the
    // hold. Points 1 and 2 share the time 0.125, which makes the step upright.
    ASSERT_EQ(held.cycle().size(), 16U);
    EXPECT_EQ(held.cycle()[0], (LfoPoint{0, 0.5}));
    EXPECT_EQ(held.cycle()[1], (LfoPoint{0.125, 0.5}));
    EXPECT_EQ(held.cycle()[2], (LfoPoint{0.125, -0.75}));

    const LfoShape glided = lfoShape(programWith({{2, 6}}), Lfo::One);
    // Joined samples need one point each, and a ninth closes the cycle at time 1. It has the level
    // 0.5 that the held waveform starts from.
    ASSERT_EQ(glided.cycle().size(), 9U);
    EXPECT_EQ(glided.cycle()[1], (LfoPoint{0.125, -0.75}));
    EXPECT_EQ(glided.cycle().back(), (LfoPoint{1, 0.5}));
}

TEST(LfoShape, ReadsEachLfosOwnRateDelayAndSync) {
    // The second LFO's parameters lie seven after the first's, so its rate is 7 and its tempo sync
    // 4 + 7 = 11. Key sync is on for one LFO and tempo sync for the other, so a mix-up of the two
    // would show.
    const Program program = programWith({{0, 10}, {1, 20}, {2, 1}, {3, 1}, {7, 70}, {8, 80}, {9, 3}, {11, 1}});
    const LfoShape one = lfoShape(program, Lfo::One);
    EXPECT_EQ(one.rate, 10);
    EXPECT_EQ(one.delay, 20);
    EXPECT_EQ(one.waveform, 1);
    EXPECT_TRUE(one.keySync);
    EXPECT_FALSE(one.tempoSync);
    const LfoShape two = lfoShape(program, Lfo::Two);
    EXPECT_EQ(two.rate, 70);
    EXPECT_EQ(two.delay, 80);
    EXPECT_EQ(two.waveform, 3);
    EXPECT_FALSE(two.keySync);
    EXPECT_TRUE(two.tempoSync);
    EXPECT_EQ(lfoParameters(Lfo::Two).slew, 13U);
}

}  // namespace
}  // namespace orbelune::model
