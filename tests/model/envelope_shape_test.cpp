// SPDX-License-Identifier: MIT
#include "model/envelope_shape.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/dumps.h"

namespace orbelune::model {
namespace {

using Settings = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Every parameter 0 but those given.
Program programWith(const Settings& settings) {
    // setParameter refuses a number of 245 or more by returning false, and the loop below does not
    // look at the answer. The numbers in a case must therefore stay below that, or the setting is
    // left out without a word.
    Program program = Program::fromMessage(testing::programOfSettings(0, "Envelopes"));
    for (const auto& [number, value] : settings) program.setParameter(number, value);
    return program;
}

// Stage lengths add up along the time axis in slider steps. With attack 10, decay 20 and release
// 30, the peak is at 10, the sustain starts at 30, its flat stretch of 64 ends at 94, and the
// release reaches the floor at 124. The last case goes the same way with the longest release: 0,
// 100, 164, 419.
TEST(EnvelopeShape, PlacesEachStageByItsSlider) {
    const struct {
        const char* what;
        Settings settings;
        EnvelopePoint peak;
        EnvelopePoint sustainStart;
        EnvelopePoint end;
    } cases[] = {
        {"a short attack peaks early", {{53, 10}}, {10, 255}, {10, 0}, {74, 0}},
        {"a longer attack peaks later", {{53, 200}}, {200, 255}, {200, 0}, {264, 0}},
        {"sustain 0 reaches the floor", {{53, 10}, {54, 20}, {55, 0}, {56, 30}}, {10, 255}, {30, 0}, {124, 0}},
        {"sustain 255 stays at the top", {{53, 10}, {54, 20}, {55, 255}, {56, 30}}, {10, 255}, {30, 255}, {124, 0}},
        {"a sustain between", {{54, 100}, {55, 55}, {56, 255}}, {0, 255}, {100, 55}, {419, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EnvelopeShape shape = envelopeShape(programWith(c.settings), Envelope::Vca);
        EXPECT_EQ(shape.peak, c.peak);
        EXPECT_EQ(shape.sustainStart, c.sustainStart);
        // The sustain has no time slider, so it is drawn 64 wide at one level. A change to that
        // width moves releaseStart here and the end of each case above with it.
        EXPECT_EQ(shape.releaseStart, (EnvelopePoint{c.sustainStart.time + 64, c.sustainStart.level}));
        EXPECT_EQ(shape.end, c.end);
        // The drawn curve passes through the handles.
        EXPECT_EQ(shape.points.front(), (EnvelopePoint{0, 0}));
        // Neighbouring stages share their joining point: the attack's last is the decay's first,
        // so the line has no gap and no jump at a handle.
        EXPECT_EQ(shape.attackPoints().back(), c.peak);
        EXPECT_EQ(shape.decayPoints().front(), c.peak);
        EXPECT_EQ(shape.decayPoints().back(), c.sustainStart);
        EXPECT_EQ(shape.releasePoints().front(), shape.releaseStart);
        EXPECT_EQ(shape.points.back(), c.end);
    }
}

// The attack is 128 long and 255 high, so its middle is at time 64. Curve 64 squares the half:
// 0.25 * 255 = 63.75. Curve 0 squares it twice: 0.0625 * 255 = 15.9375. Curve 192 takes its root:
// 0.7071 * 255 = 180.3122.
TEST(EnvelopeShape, BendsAStageByItsCurve) {
    // Halfway through a stage of 128: straight, half the way; each 64 steps
    // from the straight value square or root the fraction.
    const struct {
        const char* what;
        Settings settings;
        EnvelopePoint halfway;
    } cases[] = {
        {"a straight attack", {{53, 128}, {58, 128}}, {64, 127.5}},
        {"an attack curve of 64 starts slowly", {{53, 128}, {58, 64}}, {64, 63.75}},
        {"an attack curve of 0 starts slower still", {{53, 128}, {58, 0}}, {64, 15.9375}},
        {"an attack curve of 192 starts fast", {{53, 128}, {58, 192}}, {64, 180.3122}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EnvelopeShape shape = envelopeShape(programWith(c.settings), Envelope::Vca);
        // A stage's points begin at index 0 with its start, so half the piece count is its middle.
        // That needs an even kPiecesPerStage.
        const EnvelopePoint halfway = shape.attackPoints()[kPiecesPerStage / 2];
        EXPECT_DOUBLE_EQ(halfway.time, c.halfway.time);
        // The expected level for the root is written to four decimals, so the levels need a
        // tolerance where the times do not.
        EXPECT_NEAR(halfway.level, c.halfway.level, 1e-4);
    }
}

TEST(EnvelopeShape, BendsTheDecayAndTheReleaseByTheirOwnCurves) {
    // Decay 100 from the top to 55, release 100 from 55 to the floor, each
    // bent by a curve of 64: a quarter of the way at half the time.
    const EnvelopeShape shape =
        envelopeShape(programWith({{54, 100}, {55, 55}, {56, 100}, {59, 64}, {61, 64}}), Envelope::Vca);
    // The level falls by a quarter of the 200 between 255 and 55: 255 - 50 = 205.
    EXPECT_EQ(shape.decayPoints()[kPiecesPerStage / 2], (EnvelopePoint{50, 205}));
    // The release starts at 100 + 64 = 164, so its middle is at 214, and the level has lost a
    // quarter of 55: 55 - 13.75 = 41.25.
    EXPECT_EQ(shape.releasePoints()[kPiecesPerStage / 2], (EnvelopePoint{214, 41.25}));
}

// The three envelopes have the same layout nine parameters apart, with attacks at 53, 62 and 71
// and triggers four further on. Each gets values of its own, so that reading a neighbour's
// parameter shows as a wrong number.
TEST(EnvelopeShape, ReadsEachEnvelopesOwnParametersAndTrigger) {
    const Program program = programWith({{53, 11}, {57, 1}, {62, 22}, {66, 3}, {71, 33}, {75, 4}, {78, 200}});
    const struct {
        Envelope envelope;
        double attack;
        int trigger;
        int sustainCurve;
    } cases[] = {
        {Envelope::Vca, 11, 1, 0},
        {Envelope::Vcf, 22, 3, 0},
        {Envelope::Mod, 33, 4, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.envelope));
        const EnvelopeShape shape = envelopeShape(program, c.envelope);
        EXPECT_EQ(shape.peak.time, c.attack);
        EXPECT_EQ(shape.trigger, c.trigger);
        EXPECT_EQ(shape.sustainCurve, c.sustainCurve);
    }
    // The release is three past the attack, 62 + 3, and the release curve eight past it, 71 + 8.
    EXPECT_EQ(envelopeParameters(Envelope::Vcf).release, 65U);
    EXPECT_EQ(envelopeParameters(Envelope::Mod).releaseCurve, 79U);
}

}  // namespace
}  // namespace orbelune::model
