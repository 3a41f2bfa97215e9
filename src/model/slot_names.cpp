// SPDX-License-Identifier: MIT
#include "model/slot_names.h"

#include "model/dump_layout.h"

namespace orbelune::model {

namespace {
constexpr std::size_t kNamesListed = 8;
}

// Slots count from 0 here and from 1 for the user, so bank byte 0 with slot 4 gives "A-5".
std::string slotName(std::uint8_t bank, std::size_t slot) {
    std::string name(1, bankLetter(bank).value_or('?'));
    return name.append("-").append(std::to_string(slot + 1));
}

std::string shortList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kNamesListed; ++i) {
        if (i > 0) list += ", ";
        list += names[i];
    }
    // Eleven names list eight and end in " and 3 more"; exactly eight get no tail.
    if (names.size() > kNamesListed) list.append(" and ").append(std::to_string(names.size() - kNamesListed)).append(" more");
    return list;
}

}  // namespace orbelune::model
