// SPDX-License-Identifier: MIT
#include "library/sharing.h"

#include "library/scoped_sql.h"

namespace orbelune::library {
namespace {

// A name's text without the spaces that pad it.
std::string unpadded(std::string name) {
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace

void forEachDuplicateGroup(Library& library, const SearchScope& scope,
                           const std::function<void(const std::vector<ProgramRow>&)>& each) {
    // In the order they are shown, by the name and file of each group's first
    // place, made by SQLite: a group at a time is in memory, however many.
    // The scope leaves a sound out in every place, as its marks are the
    // sound's: what is left of a group is the whole group.
    Statement query = library.connection().prepare(
        (rowsInScope(scope) +
         "AND p.sound IN (SELECT sound FROM programs GROUP BY sound HAVING count(*) > 1) "
         "WINDOW g AS (PARTITION BY p.sound ORDER BY f.path, p.position "
         "ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) "
         "ORDER BY first_value(p.name) OVER g, first_value(f.path) OVER g, p.sound, f.path, p.position")
            .c_str());
    bindScope(query, scope);
    std::vector<ProgramRow> group;
    while (query.step()) {
        ProgramRow row = rowOf(query);
        if (!group.empty() && group.front().sound != row.sound) {
            each(group);
            group.clear();
        }
        group.push_back(std::move(row));
    }
    if (!group.empty()) each(group);
}

std::vector<std::pair<std::string, std::vector<ProgramRow>>> sharedNames(Library& library, const SearchScope& scope) {
    // Shared among the sounds of the scope: a name only a hidden sound
    // shares is no shared name.
    Statement query = library.connection().prepare(
        (rowsInScope(scope) + "AND rtrim(p.name) IN (SELECT rtrim(p.name) FROM programs p WHERE " + scopeSql(scope) +
         "GROUP BY rtrim(p.name) HAVING count(DISTINCT p.sound) > 1) ORDER BY rtrim(p.name), f.path, p.position")
            .c_str());
    bindScope(query, scope);
    std::vector<std::pair<std::string, std::vector<ProgramRow>>> names;
    while (query.step()) {
        ProgramRow row = rowOf(query);
        const std::string name = unpadded(row.name);
        if (names.empty() || names.back().first != name) names.emplace_back(name, std::vector<ProgramRow>{});
        names.back().second.push_back(std::move(row));
    }
    return names;
}

}  // namespace orbelune::library
