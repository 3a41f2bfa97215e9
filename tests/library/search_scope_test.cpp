// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "library/adding.h"
#include "library/near_duplicates_of_search.h"
#include "library/nearest_programs.h"
#include "library/search.h"
#include "library/sharing.h"
#include "support/dumps.h"
#include "support/library_search.h"

namespace orbelune::library {
namespace {

using testing::ScratchFolder;

// Warm Pad in two files and Cold Lead, Pads; Twin twice, two sounds of one
// name, Basses. Warm Pad is hidden.
class SearchScopes : public ::testing::Test {
protected:
    // Parameter 39 tells the sounds apart: 10 for both Warm Pads, 200 for Cold Lead, 60 and 61 for
    // the Twins. The last argument is the category the scope tests below filter by.
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        folder.write("sounds/a.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}, 2),
                                                      testing::programOfSettings(1, "Cold Lead", {{39, 200}}, 2),
                                                      testing::programOfSettings(2, "Twin", {{39, 60}}, 1)}));
        // This Warm Pad repeats the settings of the one in a.syx, so one sound has two places. The
        // Twin is one step off its namesake, which keeps it a sound of its own and out of the
        // duplicates.
        folder.write("sounds/b.syx", testing::joined({testing::programOfSettings(3, "Warm Pad", {{39, 10}}, 2),
                                                      testing::programOfSettings(4, "Twin", {{39, 61}}, 1)}));
        ASSERT_EQ(add(library, {folder.path() / "sounds"}).programsIndexed, 5u);
        // Either place would do, since both rows carry the same sound number; at() throws if the
        // name finds nothing.
        warm = testing::programsNamed(library, "Warm").at(0).sound;
        MarksChange hide;
        // The mark is set on the sound, not on a place, so this one change hides Warm Pad in both
        // files.
        hide.hidden = true;
        (void)library.changeMarks(warm, hide);
    }

    ScratchFolder folder;
    // Declared after folder because its initialiser reads the folder's path; it is also destroyed
    // first, while the folder object still exists.
    Library library{folder.path() / "library.sqlite3"};
    std::uint64_t warm = 0;
};

// Every search of the library, in the scope that leaves hidden sounds out
// and in the one that asks for them: how many of the places of Warm Pad's
// sound each finds.
TEST_F(SearchScopes, LeaveTheHiddenSoundsOutOfEverySearchUnlessAsked) {
    // Counts by sound number rather than by name, so another sound of the same name could not pass
    // for Warm Pad.
    const auto warmIn = [this](const std::vector<ProgramRow>& rows) {
        return std::count_if(rows.begin(), rows.end(), [this](const ProgramRow& row) { return row.sound == warm; });
    };
    // One step from Warm Pad's 10, and not added to the library, so it can't appear among the
    // results itself.
    const model::SoundBytes near = model::soundBytesOf(testing::programOfSettings(9, "Probe", {{39, 11}}));
    // Each row reduces a search with its own result type to one number for a scope, so that the
    // loop below can hold them all to the same two expectations.
    const struct {
        const char* search;
        std::function<std::ptrdiff_t(const SearchScope&)> placesOfWarm;
    } searches[] = {
        {"find", [&](const SearchScope& scope) { return warmIn(find(library, ProgramQuery(scope))); }},
        {"page of duplicates",
         [&](const SearchScope& scope) {
             // Built from the scope, so its choice about hidden sounds carries over into the
             // query. Only Warm Pad has two places, and the page of 10 has room for both.
             ProgramQuery duplicates(scope);
             duplicates.duplicatesOnly = true;
             return warmIn(page(library, duplicates, 0, 10));
         }},
        {"count of duplicates",
         [&](const SearchScope& scope) {
             // A count has no rows to filter by sound. It still stands for Warm Pad alone, because
             // no other sound here is a duplicate.
             ProgramQuery duplicates(scope);
             duplicates.duplicatesOnly = true;
             return static_cast<std::ptrdiff_t>(count(library, duplicates));
         }},
        {"withSound", [&](const SearchScope& scope) { return warmIn(withSound(library, warm, scope)); }},
        {"nearest",
         [&](const SearchScope& scope) {
             // The limit of 10 is above the five programs of the library, so a missing Warm Pad
             // was left out by the scope and not cut off by the limit.
             std::vector<ProgramRow> rows;
             for (const NearProgram& found : nearest(library, near, scope, 10)) rows.push_back(found.row);
             return warmIn(rows);
         }},
        {"nearDuplicatesOf",
         [&](const SearchScope& scope) {
             // This search compares the library's sounds with one another and needs no probe; the
             // name near hides the probe's bytes declared outside.
             const std::optional<NearDuplicates> near = nearDuplicatesOf(library, ProgramQuery(scope), 0.0, 100);
             std::vector<ProgramRow> rows;
             for (const std::vector<NearProgram>& group : near->groups) {
                 for (const NearProgram& found : group) rows.push_back(found.row);
             }
             return warmIn(rows);
         }},
        {"forEachDuplicateGroup",
         [&](const SearchScope& scope) {
             std::vector<ProgramRow> rows;
             // The callback gets one group at a time, so the rows are gathered across calls before
             // they are counted.
             forEachDuplicateGroup(library, scope, [&](const std::vector<ProgramRow>& group) {
                 rows.insert(rows.end(), group.begin(), group.end());
             });
             return warmIn(rows);
         }},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.search);
        EXPECT_EQ(search.placesOfWarm(SearchScope{}), 0);
        // Finding both places here shows that the 0 above came from the scope and not from a
        // search that finds nothing.
        EXPECT_EQ(search.placesOfWarm(SearchScope::everything()), 2);
    }
}

// A scope that narrows the search narrows the nearest sounds too, which are
// read from each file's packed sounds rather than from its programs.
TEST_F(SearchScopes, NarrowTheNearestSoundsByTheirFilters) {
    const model::SoundBytes near = model::soundBytesOf(testing::programOfSettings(9, "Probe", {{39, 60}}));
    const auto namesNear = [&](const SearchScope& scope) {
        std::vector<std::string> names;
        for (const NearProgram& found : nearest(library, near, scope, 10)) names.push_back(found.row.name);
        return names;
    };
    // From the probe's 60 the Twins are 0 and 1 away and Cold Lead 140. Warm Pad, 50 away, would
    // come third if it were not hidden.
    EXPECT_EQ(namesNear({}), (std::vector<std::string>{"Twin            ", "Twin            ", "Cold Lead       "}));
    SearchScope pads;
    pads.category = 2;
    EXPECT_EQ(namesNear(pads), (std::vector<std::string>{"Cold Lead       "}));
    // With category 2 still set, asking for hidden sounds brings back both Warm Pads, ahead of
    // Cold Lead since 10 is nearer to 60 than 200 is.
    pads.withHidden = true;
    EXPECT_EQ(namesNear(pads),
              (std::vector<std::string>{"Warm Pad        ", "Warm Pad        ", "Cold Lead       "}));
    SearchScope named;
    named.text = "lead";
    EXPECT_EQ(namesNear(named), (std::vector<std::string>{"Cold Lead       "}));
}

}  // namespace
}  // namespace orbelune::library
