// SPDX-License-Identifier: MIT
// The few sounds nearest one sound among many, kept while the many go by:
// what `similar`, the library's search and the windows list.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace orbelune::model {

// A sound met on the way: its place in the order the caller met them, and
// its distance from the sound asked about.
struct NearSound {
    std::size_t order = 0;
    double distance = 0;

    // Nearest first; of two as near, the one met first.
    bool operator<(const NearSound& other) const {
        return distance != other.distance ? distance < other.distance : order < other.order;
    }
};

class NearestSounds {
public:
    // At most `count` sounds, each no farther than `within` when given.
    explicit NearestSounds(std::size_t count, std::optional<double> within = std::nullopt);

    // Whether a sound this far could still be among the nearest: a scan
    // skips the rest of its work for one that could not.
    bool wouldKeep(double distance) const;
    void consider(std::size_t order, double distance);
    // Another scan's findings, over other sounds of the same search.
    void merge(const NearestSounds& other);

    // Nearest first.
    std::vector<NearSound> nearest() const;

private:
    std::size_t count_;
    std::optional<double> within_;
    // A heap with the farthest kept on top.
    std::vector<NearSound> kept_;
};

}  // namespace orbelune::model
