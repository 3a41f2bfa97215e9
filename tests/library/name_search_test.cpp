// SPDX-License-Identifier: MIT
#include "library/name_search.h"

#include <gtest/gtest.h>

namespace orbelune::library {
namespace {

// Checks which texts trigramQuery turns into a query, which it answers with nothing, and when it
// calls the query exact.
TEST(NameSearch, FindsByTrigramsOnlyATextOfWholeCharacters) {
    const struct {
        const char* what;
        std::string_view text;
        bool found;
        bool exact;
    } cases[] = {
        {"ASCII", "Pad", true, true},
        {"an accent", "Caf\xC3\xA9", true, false},
        {"two characters", "\xC3\xA9t", false, false},
        {"A written in two bytes", "\xC1\x81" "bc", false, false},
        {"a surrogate", "ab\xED\xA0\x80", false, false},
        {"a Latin-1 byte", "caf\xE9", false, false},
        {"a NUL", std::string_view("ab\0c", 4), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<TrigramQuery> query = trigramQuery(c.text);
        ASSERT_EQ(query.has_value(), c.found);
        if (query) {
            EXPECT_EQ(query->exact, c.exact);
        }
    }
    // The trigrams are Bra, ras and ass. The first and last already cover all five letters,
    // sharing the a, so ras is left out.
    EXPECT_EQ(trigramQuery("Brass")->pieces, "\"Bra\" AND \"ass\"");
}

}  // namespace
}  // namespace orbelune::library
