// SPDX-License-Identifier: MIT
// Near duplicates: sounds no farther apart than a distance (soundDistance),
// grouped as a user would merge them by hand: two sounds are in one group
// when a chain of such near pairs joins them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "model/sound_distance.h"

namespace orbelune::model {

// Told how many sounds have been compared with all after them, of how many;
// false stops the work.
using GoingOn = std::function<bool(std::size_t done, std::size_t total)>;

// The groups of two sounds or more, each by the sounds' indices in order,
// the groups in the order of their first sound; nothing when stopped. Every
// pair is measured, on two cores: the time grows with the square of the
// number of sounds.
std::optional<std::vector<std::vector<std::size_t>>> nearDuplicateGroups(std::span<const SoundBytes> sounds,
                                                                        double within, const GoingOn& goingOn = {});

}  // namespace orbelune::model
