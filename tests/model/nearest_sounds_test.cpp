// SPDX-License-Identifier: MIT
#include "model/nearest_sounds.h"

#include <gtest/gtest.h>

#include <random>

namespace orbelune::model {
namespace {

// The order is the number a sound was given to consider() with, so it shows which of two equally
// distant sounds was kept.
std::vector<std::size_t> ordersOf(const std::vector<NearSound>& found) {
    std::vector<std::size_t> orders;
    for (const NearSound& sound : found) orders.push_back(sound.order);
    return orders;
}

// The four kept are 0.0 at 5, 0.1 at 1 and 3, and 0.3 at 2. The other 0.3, at 6, ties with the
// last one kept and is dropped because it came later.
TEST(NearestSounds, KeepsTheNearestFirstAndOfTwoAsNearTheOneMetFirst) {
    const double distances[] = {0.5, 0.1, 0.3, 0.1, 0.9, 0.0, 0.3};
    NearestSounds nearest(4);
    for (std::size_t order = 0; order < std::size(distances); ++order) nearest.consider(order, distances[order]);
    EXPECT_EQ(ordersOf(nearest.nearest()), (std::vector<std::size_t>{5, 1, 3, 2}));
}

TEST(NearestSounds, KeepsNoneFartherThanAsked) {
    NearestSounds nearest(10, 0.2);
    // The limit itself still counts as near: 0.2 is kept and 0.25 is not. Each order is the
    // distance times 100, so 5 and 20 can be read back as 0.05 and 0.2.
    for (const double distance : {0.25, 0.2, 0.05, 1.0}) nearest.consider(static_cast<std::size_t>(distance * 100), distance);
    EXPECT_EQ(ordersOf(nearest.nearest()), (std::vector<std::size_t>{5, 20}));
    EXPECT_TRUE(NearestSounds(0).nearest().empty());
}

TEST(NearestSounds, FindsTheSameInPartsMergedAsInOnePass) {
    std::mt19937 random(7);
    // Few distinct distances, so that ties decide.
    std::uniform_int_distribution<int> tenths(0, 10);
    // A thousand sounds share eleven distances, so far more than 25 are expected at 0.0 and the
    // order decides which are kept.
    std::vector<double> distances(1000);
    for (double& distance : distances) distance = tenths(random) / 10.0;
    NearestSounds whole(25);
    NearestSounds first(25);
    NearestSounds second(25);
    for (std::size_t order = 0; order < distances.size(); ++order) {
        whole.consider(order, distances[order]);
        (order % 3 == 0 ? first : second).consider(order, distances[order]);
    }
    // Both parts have sounds from the whole range of orders, so the merge has to settle ties by
    // order and not by which part a sound came from.
    first.merge(second);
    ASSERT_EQ(whole.nearest().size(), 25U);
    EXPECT_EQ(ordersOf(first.nearest()), ordersOf(whole.nearest()));
    EXPECT_EQ(whole.nearest().front().distance, 0.0);
}

}  // namespace
}  // namespace orbelune::model
