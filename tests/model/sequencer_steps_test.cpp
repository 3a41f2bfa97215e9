// SPDX-License-Identifier: MIT
#include "model/sequencer_steps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/dumps.h"

namespace orbelune::model {
namespace {

using Settings = std::vector<std::pair<std::size_t, std::uint8_t>>;

Program programWith(const Settings& settings) {
    Program program = Program::fromMessage(testing::programOfSettings(0, "Steps"));
    for (const auto& [number, value] : settings) program.setParameter(number, value);
    return program;
}

TEST(SequencerSteps, IsOnAndPlaysAsManyStepsAsItsLengthCounts) {
    const struct {
        const char* what;
        Settings settings;
        bool on;
        int length;
    } cases[] = {
        {"off, one step long", {}, false, 1},
        {"on, length 4 counts 5 steps", {{117, 1}, {119, 4}}, true, 5},
        {"on, every step", {{117, 1}, {119, 31}}, true, 32},
        {"off with a length kept", {{119, 15}}, false, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Parameter 117 is the switch and 119 the length, stored one less than the number of
        // steps: a stored 4 means 5 steps. The length is reported whether or not the switch is on.
        const SequencerSteps sequencer = sequencerSteps(programWith(c.settings));
        EXPECT_EQ(sequencer.on, c.on);
        EXPECT_EQ(sequencer.length, c.length);
        EXPECT_TRUE(sequencer.steps[static_cast<std::size_t>(c.length) - 1].played);
        // At full length there is no step after the last, and index 32 would lie past the end of
        // steps.
        if (c.length < 32) {
            EXPECT_FALSE(sequencer.steps[static_cast<std::size_t>(c.length)].played);
        }
    }
}

TEST(SequencerSteps, GivesEachStepsLevelAsTheTableCountsIt) {
    const SequencerSteps sequencer = sequencerSteps(programWith({{123, 0}, {124, 1}, {125, 128}, {126, 255}, {154, 200}}));
    // Step s is parameter 123 + s, so 154 is step 31, the last. The level is the stored value less
    // 128, as 200 gives 72. A stored 0 does not follow this: it marks the step as skipped with
    // level 0, and skipped alone tells it from a stored 128.
    const struct {
        std::size_t step;
        int value;
        bool skipped;
        int level;
    } cases[] = {
        {0, 0, true, 0}, {1, 1, false, -127}, {2, 128, false, 0}, {3, 255, false, 127}, {31, 200, false, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const SequencerStep& step = sequencer.steps[c.step];
        EXPECT_EQ(step.parameter, 123 + c.step);
        EXPECT_EQ(step.value, c.value);
        EXPECT_EQ(step.skipped, c.skipped);
        EXPECT_EQ(step.level, c.level);
    }
}

}  // namespace
}  // namespace orbelune::model
