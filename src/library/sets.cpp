// SPDX-License-Identifier: MIT
// The library's sets: named, ordered lists of sounds, kept by fingerprint
// (schema 4) beside the programs, so that adds and drops never touch them.
#include <algorithm>

#include "library/library.h"
#include "library/marks_file.h"
#include "library/sqlite.h"
#include "model/name_text.h"

namespace orbelune::library {

// A set keeps the fingerprint to find the sound by, and beside it the program's name as UTF-8, so
// that a sound no file holds any more can still be named.
SetSound setSoundOf(const model::Program& program) {
    return {program.fingerprints().sound, std::string(model::NameUtf8(program.nameBytes().view()).view())};
}

std::vector<std::pair<std::string, std::size_t>> Library::sets() {
    // Counted by a subquery for each set, so that a set of no sounds is listed with 0.
    Statement all = db_->prepare(
        "SELECT s.name, (SELECT count(*) FROM set_sounds WHERE set_id = s.id) FROM sets s ORDER BY s.name");
    std::vector<std::pair<std::string, std::size_t>> found;
    while (all.step()) found.emplace_back(all.text(0), static_cast<std::size_t>(all.integer(1)));
    return found;
}

std::optional<std::int64_t> Library::setId(const std::string& name) {
    Statement id = db_->prepare("SELECT id FROM sets WHERE name = ?1");
    id.bind(1, name);
    if (!id.step()) return std::nullopt;
    return id.integer(0);
}

// Nothing for a set that is not there, but an empty list for one that holds no sounds: importSet
// tells a free name from a taken one by this.
std::optional<std::vector<SetSound>> Library::setSounds(const std::string& name) {
    const std::optional<std::int64_t> id = setId(name);
    if (!id) return std::nullopt;
    Statement sounds = db_->prepare("SELECT sound, name FROM set_sounds WHERE set_id = ?1 ORDER BY position");
    sounds.bind(1, *id);
    std::vector<SetSound> found;
    while (sounds.step()) found.push_back({static_cast<std::uint64_t>(sounds.integer(0)), sounds.text(1)});
    return found;
}

// Replaces the whole list, numbering the sounds from 0 without gaps; an empty list only clears. It
// opens no transaction of its own: the caller must hold one, or a failure between the delete and
// the last insert would leave part of a set.
void Library::writeSet(std::int64_t id, const std::vector<SetSound>& sounds) {
    Statement clear = db_->prepare("DELETE FROM set_sounds WHERE set_id = ?1");
    clear.bind(1, id);
    clear.step();
    Statement put = db_->prepare("INSERT INTO set_sounds(set_id, position, sound, name) VALUES(?1, ?2, ?3, ?4)");
    for (std::size_t position = 0; position < sounds.size(); ++position) {
        put.bind(1, id).bind(2, static_cast<std::int64_t>(position));
        // SQLite's integers are signed, so a fingerprint of 2^63 or more is stored as a negative
        // number; the cast back on reading gives the same 64 bits.
        put.bind(3, static_cast<std::int64_t>(sounds[position].sound)).bind(4, sounds[position].name);
        put.step();
        put.reset();
    }
}

// Each change is looked at first, so that one refused writes nothing, and
// again once it holds the library, where no other writer can change it.

bool Library::addToSet(const std::string& name, const std::vector<SetSound>& sounds) {
    // A set not there yet counts as empty. Sounds that would not all fit are refused together,
    // none of them added.
    if (setSounds(name).value_or(std::vector<SetSound>{}).size() + sounds.size() > kSetSize) return false;
    WriteTransaction transaction = writing();
    std::vector<SetSound> all = setSounds(name).value_or(std::vector<SetSound>{});
    if (all.size() + sounds.size() > kSetSize) return false;
    all.insert(all.end(), sounds.begin(), sounds.end());
    std::optional<std::int64_t> id = setId(name);
    // Adding nothing to a set that exists writes nothing; adding nothing to a new name goes on,
    // and makes an empty set.
    if (id && sounds.empty()) return true;
    if (!id) id = madeSet(name);
    writeSet(*id, all);
    commitKeepingCopy(transaction);
    return true;
}

std::int64_t Library::madeSet(const std::string& name) {
    Statement made = db_->prepare("INSERT INTO sets(name) VALUES(?1) RETURNING id");
    made.bind(1, name);
    made.step();
    return made.integer(0);
}

// By position, not by fingerprint, as a set may hold one sound more than once. The sounds after it
// each move up a place when the list is written again.
bool Library::removeFromSet(const std::string& name, std::size_t position) {
    const std::optional<std::vector<SetSound>> now = setSounds(name);
    if (!now || position >= now->size()) return false;
    WriteTransaction transaction = writing();
    const std::optional<std::int64_t> id = setId(name);
    std::optional<std::vector<SetSound>> all = setSounds(name);
    if (!id || !all || position >= all->size()) return false;
    all->erase(all->begin() + static_cast<std::ptrdiff_t>(position));
    writeSet(*id, *all);
    commitKeepingCopy(transaction);
    return true;
}

bool Library::moveInSet(const std::string& name, std::size_t from, std::size_t to) {
    const std::optional<std::vector<SetSound>> now = setSounds(name);
    if (!now || from >= now->size() || to >= now->size()) return false;
    WriteTransaction transaction = writing();
    const std::optional<std::int64_t> id = setId(name);
    std::optional<std::vector<SetSound>> all = setSounds(name);
    if (!id || !all || from >= all->size() || to >= all->size()) return false;
    if (from == to) return true;
    // Copied out before the erase. The target is the place in the finished list: in A B C D,
    // moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C.
    const SetSound moved = (*all)[from];
    all->erase(all->begin() + static_cast<std::ptrdiff_t>(from));
    all->insert(all->begin() + static_cast<std::ptrdiff_t>(to), moved);
    writeSet(*id, *all);
    commitKeepingCopy(transaction);
    return true;
}

bool Library::deleteSet(const std::string& name) {
    if (!setId(name)) return false;
    WriteTransaction transaction = writing();
    const std::optional<std::int64_t> id = setId(name);
    if (!id) return false;
    // The sounds go before the set's own row, so that none stand under an id no set has.
    writeSet(*id, {});
    Statement gone = db_->prepare("DELETE FROM sets WHERE id = ?1");
    gone.bind(1, *id);
    gone.step();
    commitKeepingCopy(transaction);
    return true;
}

std::vector<NamedSet> Library::everySet() {
    // A set of no sounds is kept too: the window makes one before it is filled.
    Statement all = db_->prepare(
        "SELECT s.name, t.sound, t.name FROM sets s LEFT JOIN set_sounds t ON t.set_id = s.id "
        "ORDER BY s.name, t.position");
    std::vector<NamedSet> sets;
    while (all.step()) {
        std::string name = all.text(0);
        // The order by name brings a set's rows together, so a new name starts the next set.
        if (sets.empty() || sets.back().name != name) sets.push_back({std::move(name), {}});
        // A null sound is the join's single row for an empty set, which stays in the list with no
        // sounds.
        if (!all.isNull(1)) sets.back().sounds.push_back({static_cast<std::uint64_t>(all.integer(1)), all.text(2)});
    }
    return sets;
}

namespace {

// For "Live", 1 gives "Live (imported)" and 2 gives "Live (imported 2)".
std::string nameApart(const std::string& name, int apart) {
    return name + (apart == 1 ? " (imported)" : " (imported " + std::to_string(apart) + ")");
}

}  // namespace

// Tries the set's own name, then each name apart, until one is free or already holds the same
// sounds in the same order. If "Live" holds other sounds, the set goes in as "Live (imported)";
// importing it again finds it there and adds no second copy. Called within the caller's
// transaction.
ImportedSet Library::importSet(const NamedSet& set) {
    for (int apart = 0;; ++apart) {
        const std::string name = apart == 0 ? set.name : nameApart(set.name, apart);
        const std::optional<std::vector<SetSound>> held = setSounds(name);
        if (held && *held == set.sounds) return {set.name, name, ImportedSet::How::AlreadyThere};
        if (held) continue;
        writeSet(madeSet(name), set.sounds);
        return {set.name, name, apart == 0 ? ImportedSet::How::Added : ImportedSet::How::NamedApart};
    }
}

std::vector<ImportedSet> Library::importMarksAndSets(const MarksFile& file) {
    // One transaction for marks and sets together, so that an import is written whole or not at
    // all.
    WriteTransaction transaction = writing();
    bool changed = false;
    for (const auto& [sound, theirs] : file.marks) {
        const SoundMarks ours = marksOf(sound);
        const SoundMarks merged = mergedMarks(ours, theirs);
        // Marks that the merge leaves as they were are not written, and do not count as a change.
        if (merged == ours) continue;
        writeMarks(sound, merged);
        changed = true;
    }
    std::vector<ImportedSet> imported;
    for (const NamedSet& set : file.sets) {
        imported.push_back(importSet(set));
        changed = changed || imported.back().how != ImportedSet::How::AlreadyThere;
    }
    if (changed) {
        commitKeepingCopy(transaction);
    } else {
        transaction.commit();
    }
    return imported;
}

}  // namespace orbelune::library
