// SPDX-License-Identifier: MIT
#include "midi/change_pacing.h"

#include <gtest/gtest.h>

namespace orbelune::midi {
namespace {

using namespace std::chrono_literals;
using Clock = ChangePacing::Clock;

// A slider dragged through 1,000 values in a second, a value each ms: with a
// pause of 5 ms the parameter goes at most 200 times, and ends on the last.
TEST(ChangePacing, SendsAParameterOnceAPauseAndItsLastValueAlways) {
    ChangePacing pacing(5ms);
    const Clock::time_point start{};
    std::vector<ParameterSet> sent;
    for (int ms = 0; ms < 1000; ++ms) {
        const Clock::time_point now = start + std::chrono::milliseconds(ms);
        pacing.set({39, static_cast<std::uint8_t>(ms % 256)}, now);
        for (const ParameterSet& change : pacing.due(now)) sent.push_back(change);
    }
    ASSERT_TRUE(pacing.nextDue());
    for (const ParameterSet& change : pacing.due(*pacing.nextDue())) sent.push_back(change);
    EXPECT_FALSE(pacing.nextDue());
    EXPECT_LE(sent.size(), 200u + 1);
    EXPECT_GE(sent.size(), 190u);
    EXPECT_EQ(sent.back(), (ParameterSet{39, 999 % 256}));
}

// Each parameter has its own pause; a change after a quiet moment goes at
// once; what waits goes in the order its parameters were first set.
TEST(ChangePacing, PacesEachParameterByItself) {
    ChangePacing pacing(5ms);
    const Clock::time_point t{};
    pacing.set({39, 1}, t);
    pacing.set({40, 1}, t);
    EXPECT_EQ(pacing.due(t), (std::vector<ParameterSet>{{39, 1}, {40, 1}}));
    pacing.set({40, 2}, t + 1ms);
    pacing.set({39, 2}, t + 2ms);
    pacing.set({40, 3}, t + 3ms);
    EXPECT_TRUE(pacing.due(t + 4ms).empty());
    EXPECT_EQ(pacing.nextDue(), t + 5ms);
    EXPECT_EQ(pacing.due(t + 5ms), (std::vector<ParameterSet>{{40, 3}, {39, 2}}));
    pacing.set({41, 7}, t + 6ms);
    EXPECT_EQ(pacing.due(t + 6ms), (std::vector<ParameterSet>{{41, 7}}));
    // Quiet for longer than a pause: at once.
    pacing.set({39, 9}, t + 20ms);
    EXPECT_EQ(pacing.due(t + 20ms), (std::vector<ParameterSet>{{39, 9}}));
    EXPECT_FALSE(pacing.nextDue());
}

}  // namespace
}  // namespace orbelune::midi
