// SPDX-License-Identifier: MIT
// Which of the library's programs a search looks among. Every search of the
// library is made in a scope, and the library alone turns it into the
// search's SQL (scoped_sql.h), so that no search can leave out the hidden
// sounds' rule or a filter: the paged search and find, every place of a
// sound, the nearest sounds, the duplicates and the shared names alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/parameter_condition.h"

namespace orbelune::library {

using model::ParameterCondition;

struct SearchScope {
    // Programs whose name holds the text, in any case; every name when empty.
    std::string text;
    // Only programs of this category, and whose parameters meet every condition.
    std::optional<int> category;
    std::vector<ParameterCondition> conditions;
    // Only favourites, only sounds with every tag (any case).
    bool favouritesOnly = false;
    std::vector<std::string> tags;
    // Sounds hidden with their marks are left out of every search unless
    // asked for.
    bool withHidden = false;

    bool operator==(const SearchScope&) const = default;

    // Every program the library holds, hidden or not: for sounds the user
    // named, not searched for (a set's own sounds, a sound asked for by its
    // fingerprint).
    static SearchScope everything() {
        SearchScope scope;
        scope.withHidden = true;
        return scope;
    }
};

}  // namespace orbelune::library
