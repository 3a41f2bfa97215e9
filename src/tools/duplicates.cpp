// SPDX-License-Identifier: MIT
#include "tools/duplicates.h"

namespace orbelune::tools {

// Groups places by sound: add gives each new sound the next index in all_ and remembers it in the
// map, so later places join that group; groups copies out those with more than one place.
void DuplicateFinder::add(std::uint64_t sound, ProgramPlace place) {
    const auto [found, isNew] = groupOfSound_.emplace(sound, all_.size());
    if (isNew) all_.push_back({sound, {}});
    all_[found->second].places.push_back(std::move(place));
}

std::vector<SoundGroup> DuplicateFinder::groups() const {
    std::vector<SoundGroup> repeated;
    for (const SoundGroup& group : all_) {
        if (group.places.size() > 1) repeated.push_back(group);
    }
    return repeated;
}

}  // namespace orbelune::tools
