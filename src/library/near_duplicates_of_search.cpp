// SPDX-License-Identifier: MIT
#include "library/near_duplicates_of_search.h"

namespace orbelune::library {

// Counts the search's programs first and gives up before reading a row when there are more than
// most; exactly most are still compared. The rows and their sounds then go into two vectors side
// by side, the sounds are grouped, and the groups' indexes are turned back into rows.
std::optional<NearDuplicates> nearDuplicatesOf(Library& index, const ProgramQuery& search, double within,
                                               std::size_t most, const model::GoingOn& goingOn) {
    NearDuplicates near;
    near.found = count(index, search);
    if (near.found > most) {
        near.tooMany = true;
        return near;
    }
    std::vector<ProgramRow> rows;
    std::vector<model::SoundBytes> sounds;
    for (ProgramRow& row : find(index, search)) {
        // Skipped before either vector grows, so that one index means the same program in both.
        if (row.data.size() < model::kSoundParameterCount) continue;
        sounds.push_back(model::soundBytesOf(row.data));
        rows.push_back(std::move(row));
    }
    const auto groups = model::nearDuplicateGroups(sounds, within, goingOn);
    if (!groups) return std::nullopt;
    for (const std::vector<std::size_t>& members : *groups) {
        std::vector<NearProgram>& group = near.groups.emplace_back();
        for (const std::size_t member : members) {
            group.push_back({rows[member], model::soundDistance(sounds[members.front()], sounds[member])});
        }
    }
    return near;
}

}  // namespace orbelune::library
