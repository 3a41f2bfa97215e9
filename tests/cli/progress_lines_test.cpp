// SPDX-License-Identifier: MIT
// A long transfer's progress on standard error: redrawn on a terminal, a
// line every few seconds in a log.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "cli/progress_lines.h"

namespace orbelune::cli {
namespace {

using namespace std::chrono_literals;

TEST(ProgressLines, RedrawOnATerminalAndComeEveryFewSecondsInALog) {
    // Steps of a bank received, each at the time it came.
    const std::vector<std::pair<std::chrono::milliseconds, std::size_t>> steps{
        {0ms, 0}, {1000ms, 10}, {4900ms, 40}, {5000ms, 41}, {6000ms, 50}, {9900ms, 99}, {10000ms, 100}, {12000ms, 128}};
    const struct {
        bool terminal;
        const char* shown;
    } cases[] = {
        {false, "receiving from synth 41/128\nreceiving from synth 100/128\n"},
        {true, "\rreceiving from synth 0/128\rreceiving from synth 10/128\rreceiving from synth 40/128"
               "\rreceiving from synth 41/128\rreceiving from synth 50/128\rreceiving from synth 99/128"
               "\rreceiving from synth 100/128\rreceiving from synth 128/128\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        const std::chrono::steady_clock::time_point start{};
        std::chrono::milliseconds at{};
        const midi::Progress progress = progressLines(err, c.terminal, "receiving from synth", [&] { return start + at; });
        for (const auto& [when, done] : steps) {
            at = when;
            progress(done, 128);
        }
        EXPECT_EQ(err.str(), c.shown) << c.terminal;
    }
}

}  // namespace
}  // namespace orbelune::cli
