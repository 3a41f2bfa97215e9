// SPDX-License-Identifier: MIT
#include "model/near_duplicates.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>
#include <thread>
#include <utility>

namespace orbelune::model {
namespace {

using Pair = std::pair<std::size_t, std::size_t>;

std::size_t rootOf(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

// Joins the groups of a and b; the group's root is its smallest sound.
bool join(std::vector<std::size_t>& parent, std::size_t a, std::size_t b) {
    a = rootOf(parent, a);
    b = rootOf(parent, b);
    if (a == b) return false;
    parent[std::max(a, b)] = std::min(a, b);
    return true;
}

// The pairs (i, j), i < j, that join groups, for every i of one parity: the
// two cores take the even and the odd sounds, which ask about as much work.
// A pair already in one group of this core's is not measured, so a crowd of
// copies costs little and at most one pair a sound is kept. between() is
// called after each sound, on the thread that took it.
template <typename Between>
void joiningPairs(std::span<const SoundBytes> sounds, double within, std::size_t parity, std::vector<Pair>& found,
                  std::atomic<std::size_t>& done, const std::atomic<bool>& stopped, Between between) {
    std::vector<std::size_t> parent(sounds.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t i = parity; i < sounds.size() && !stopped; i += 2) {
        const DistanceFrom from(sounds[i]);
        for (std::size_t j = i + 1; j < sounds.size(); ++j) {
            if (rootOf(parent, i) == rootOf(parent, j)) continue;
            const std::uint8_t* other = sounds[j].data();
            if (!from.couldBeWithin(other, within)) continue;
            if (from.to(other) <= within && join(parent, i, j)) found.emplace_back(i, j);
        }
        ++done;
        between();
    }
}

}  // namespace

std::optional<std::vector<std::vector<std::size_t>>> nearDuplicateGroups(std::span<const SoundBytes> sounds,
                                                                        double within, const GoingOn& goingOn) {
    std::vector<Pair> even;
    std::vector<Pair> odd;
    std::atomic<std::size_t> done = 0;
    std::atomic<bool> stopped = false;
    std::thread second([&] { joiningPairs(sounds, within, 1, odd, done, stopped, [] {}); });
    try {
        // This thread tells how far the work is, and hears a stop.
        joiningPairs(sounds, within, 0, even, done, stopped, [&] {
            if (goingOn && !goingOn(done, sounds.size())) stopped = true;
        });
    } catch (...) {
        stopped = true;
        second.join();
        throw;
    }
    second.join();
    if (stopped) return std::nullopt;
    if (goingOn) (void)goingOn(sounds.size(), sounds.size());

    std::vector<std::size_t> parent(sounds.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (const std::vector<Pair>* pairs : {&even, &odd}) {
        for (const auto& [i, j] : *pairs) (void)join(parent, i, j);
    }
    // By the group's first sound, which is its root: the smaller index wins.
    std::map<std::size_t, std::vector<std::size_t>> byRoot;
    for (std::size_t i = 0; i < sounds.size(); ++i) byRoot[rootOf(parent, i)].push_back(i);
    std::vector<std::vector<std::size_t>> groups;
    for (auto& [root, members] : byRoot) {
        if (members.size() > 1) groups.push_back(std::move(members));
    }
    return groups;
}

}  // namespace orbelune::model
