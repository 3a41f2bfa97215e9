// SPDX-License-Identifier: MIT
#include "model/nearest_sounds.h"

#include <algorithm>

namespace orbelune::model {

// Keeps at most count of the nearest sounds offered, none beyond an optional limit. kept_ is a
// heap with its greatest entry in front, so consider weighs a newcomer against that one alone;
// merge passes another collection's finds through consider, and nearest sorts a copy.
NearestSounds::NearestSounds(std::size_t count, std::optional<double> within) : count_(count), within_(within) {
    kept_.reserve(count);
}

bool NearestSounds::wouldKeep(double distance) const {
    // A count of 0 must leave here, since front() below needs an element.
    if (count_ == 0 || (within_ && distance > *within_)) return false;
    return kept_.size() < count_ || distance <= kept_.front().distance;
}

void NearestSounds::consider(std::size_t order, double distance) {
    if (!wouldKeep(distance)) return;
    const NearSound found{order, distance};
    if (kept_.size() == count_) {
        // wouldKeep lets an equal distance through; NearSound's own ordering settles the tie.
        if (!(found < kept_.front())) return;
        std::pop_heap(kept_.begin(), kept_.end());
        kept_.back() = found;
    } else {
        kept_.push_back(found);
    }
    std::push_heap(kept_.begin(), kept_.end());
}

void NearestSounds::merge(const NearestSounds& other) {
    for (const NearSound& found : other.kept_) consider(found.order, found.distance);
}

std::vector<NearSound> NearestSounds::nearest() const {
    std::vector<NearSound> sorted = kept_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace orbelune::model
