// SPDX-License-Identifier: MIT
#include "model/near_duplicates.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace orbelune::model {
namespace {

using Groups = std::vector<std::vector<std::size_t>>;

// Every parameter 0 (105 count) but the cutoff, 39: 10 steps of it are
// 10/255/105 = 0.00037 apart.
SoundBytes withCutoff(std::uint8_t cutoff, std::uint8_t keySync = 0) {
    // The braces set all bytes to 0, so two sounds made here can differ in the cutoff and in
    // parameter 3 and nowhere else.
    SoundBytes sound{};
    sound[39] = cutoff;
    sound[3] = keySync;
    return sound;
}

// Groups hold indexes into the list, in rising order, and a sound without a near neighbour is in
// none, like index 2. Its longest link is from 20 to 40: 20/255/105 = 0.00075, still within 0.001.
// Sounds 5 and 6 differ from 4 in parameter 3 alone, which is enough to keep them apart from it.
TEST(NearDuplicates, GroupsWhatAChainOfNearPairsJoins) {
    const std::vector<SoundBytes> sounds = {
        withCutoff(0),  withCutoff(10),    withCutoff(200), withCutoff(20),
        withCutoff(40), withCutoff(40, 1), withCutoff(40, 1),
    };
    // 0 and 40 are 0.0015 apart, farther than asked, but joined through 10 and 20.
    const std::optional<Groups> groups = nearDuplicateGroups(sounds, 0.001);
    ASSERT_TRUE(groups);
    EXPECT_EQ(*groups, (Groups{{0, 1, 3, 4}, {5, 6}}));
    // At 0.0003 even 10 steps, 0.00037, are too far, so just the two identical sounds stay
    // together. An empty list gives an empty answer, not a missing one.
    EXPECT_EQ(*nearDuplicateGroups(sounds, 0.0003), (Groups{{5, 6}}));
    EXPECT_EQ(*nearDuplicateGroups(std::vector<SoundBytes>{}, 0.02), Groups{});
}

// The groups by measuring every pair and following every link.
Groups byEveryPair(const std::vector<SoundBytes>& sounds, double within) {
    // -1 marks a sound not yet in a group.
    std::vector<int> groupOf(sounds.size(), -1);
    Groups groups;
    for (std::size_t first = 0; first < sounds.size(); ++first) {
        if (groupOf[first] >= 0) continue;
        std::vector<std::size_t> members{first};
        groupOf[first] = static_cast<int>(groups.size());
        // The list grows while it is walked: each member found is measured against the rest in its
        // turn, until no link is left. An index is used because push_back may move the elements.
        for (std::size_t k = 0; k < members.size(); ++k) {
            for (std::size_t other = 0; other < sounds.size(); ++other) {
                if (groupOf[other] < 0 && soundDistance(sounds[members[k]], sounds[other]) <= within) {
                    groupOf[other] = groupOf[first];
                    members.push_back(other);
                }
            }
        }
        // Members were added in the order their links were found. Sorting puts them in list order,
        // and the groups are already ordered by their lowest member, so the result can be compared
        // directly.
        std::sort(members.begin(), members.end());
        groups.push_back(members);
    }
    Groups kept;
    for (std::vector<std::size_t>& members : groups) {
        if (members.size() > 1) kept.push_back(std::move(members));
    }
    return kept;
}

// The fixed seed gives the same engine output on each run. The slow search above serves as the
// measure for the real one.
TEST(NearDuplicates, FindsWhatMeasuringEveryPairFinds) {
    std::mt19937 random(3536);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> nudge(-3, 3);
    // Forty made-up sounds, each with a few variations a few steps away.
    std::vector<SoundBytes> sounds;
    for (int original = 0; original < 40; ++original) {
        SoundBytes sound;
        for (std::uint8_t& value : sound) value = static_cast<std::uint8_t>(byte(random));
        // With the switches of the sequencer and the arpeggiator at 0, all sounds here, variations
        // included, have both off.
        sound[117] = sound[155] = 0;
        sounds.push_back(sound);
        // The remainder gives 0, 1, 2 or 3 variations in turn, 60 in all, which makes 100 sounds
        // with the originals.
        for (int variation = 0; variation < original % 4; ++variation) {
            SoundBytes varied = sound;
            for (const std::size_t p : {0, 21, 39, 54, 80}) {
                // Clamping keeps a nudge small at the ends of the range: 1 - 3 becomes 0, where a
                // plain cast to a byte would give 254.
                varied[p] = static_cast<std::uint8_t>(std::clamp(varied[p] + nudge(random), 0, 255));
            }
            // A variation goes in at a random place, so near sounds are not simply next to each
            // other. The list already holds the original, so the remainder never divides by zero.
            sounds.insert(sounds.begin() + byte(random) % static_cast<int>(sounds.size()), varied);
        }
    }
    int compared = 0;
    for (const double within : {0.0, 0.0002, 0.0005, 0.02}) {
        const std::optional<Groups> groups = nearDuplicateGroups(sounds, within);
        ASSERT_TRUE(groups);
        EXPECT_EQ(*groups, byEveryPair(sounds, within)) << within;
        ++compared;
    }
    EXPECT_EQ(compared, 4);
    // Two empty answers would also agree, so at least one limit must be seen to find groups.
    EXPECT_FALSE(nearDuplicateGroups(sounds, 0.0005)->empty());
}

TEST(NearDuplicates, TellsHowFarItIsAndStopsWhenAsked) {
    const std::vector<SoundBytes> sounds(50, withCutoff(7));
    std::size_t lastDone = 0;
    std::size_t calls = 0;
    // The callback is given the sounds done and the total. Done may stay the same between calls
    // but not go back, and it has to end at the total. Returning true lets the search go on.
    const auto whole = nearDuplicateGroups(sounds, 0.02, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 50U);
        EXPECT_GE(done, lastDone);
        lastDone = done;
        ++calls;
        return true;
    });
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 1U);
    EXPECT_EQ(lastDone, 50U);
    EXPECT_GT(calls, 1U);
    // A search that was stopped gives no value at all, so it cannot be mistaken for one that found
    // no duplicates.
    EXPECT_FALSE(nearDuplicateGroups(sounds, 0.02, [](std::size_t, std::size_t) { return false; }));
}

}  // namespace
}  // namespace orbelune::model
