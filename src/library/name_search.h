// SPDX-License-Identifier: MIT
// The trigram index of names (SQLite's FTS5): which programs hold a text in
// their name, so that a search reads only those.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbelune::library {

struct TrigramQuery {
    // The FTS5 query for the names holding the text in any case: its
    // trigrams one after another.
    std::string match;
    // The names holding the text's trigrams side by side, wherever they
    // are: a few more than match, found in half the time, to know how many
    // match at most.
    std::string pieces;
    // Whether the index alone finds exactly what comparing each name finds:
    // for a text of ASCII, whose case SQLite's comparison and the index fold
    // alike. Other letters the index folds and SQLite's comparison does not,
    // so it finds a few names more, which that comparison then leaves out.
    bool exact = false;
};

// Nothing for a text the index cannot find: one of fewer than three
// characters, or not UTF-8.
std::optional<TrigramQuery> trigramQuery(std::string_view text);

}  // namespace orbelune::library
