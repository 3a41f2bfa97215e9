// SPDX-License-Identifier: MIT
// How a slot of the synth is named to a user, and how a list of them is cut
// short, the same in every message and front end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbelune::model {

// "A-1" .. "H-128" for a bank byte 0..7 and a slot from 0; a bank byte with
// no letter shows as "?".
std::string slotName(std::uint8_t bank, std::size_t slot);

// "A-1, A-2, ... A-8 and 3 more": the first eight names, then how many more.
std::string shortList(const std::vector<std::string>& names);

}  // namespace orbelune::model
