// SPDX-License-Identifier: MIT
// The library's marks of sounds: kept by fingerprint in tables of their own
// (schema 4), so that adding, dropping or re-reading files never touches
// them.
#include <algorithm>
#include <exception>
#include <utility>

#include "library/library.h"
#include "library/marks_file.h"
#include "library/marks_reader.h"
#include "library/sqlite.h"

namespace orbelune::library {
namespace {

// A change is worked out in memory as a sound's whole SoundMarks, then written by replacing that
// sound's rows inside a write transaction. What really changed is committed through
// commitKeepingCopy, which also puts every mark and set into a copy beside the library.
// Fingerprints go into SQLite's signed 64-bit integers bit for bit, so those from 2^63 up are
// stored as negative numbers and sort first; reading casts them back.
std::int64_t stored(std::uint64_t sound) { return static_cast<std::int64_t>(sound); }

SoundMarks changedMarks(SoundMarks marks, const MarksChange& change) {
    if (change.favourite) marks.favourite = *change.favourite;
    if (change.hidden) marks.hidden = *change.hidden;
    if (change.note) marks.note = *change.note;
    const auto holds = [&marks](const std::string& folded) {
        return std::find_if(marks.tags.begin(), marks.tags.end(),
                            [&](const std::string& tag) { return foldedTag(tag) == folded; });
    };
    // Removal goes first, so a tag named in both lists ends up held, with the spelling from the
    // tagged list.
    for (const std::string& tag : change.untagged) {
        const auto held = holds(foldedTag(tag));
        if (held != marks.tags.end()) marks.tags.erase(held);
    }
    // Tags are compared folded: one already held keeps its place and spelling, and two spellings
    // in the change that fold alike add one tag.
    for (const std::string& tag : change.tagged) {
        if (holds(foldedTag(tag)) == marks.tags.end()) marks.tags.push_back(tag);
    }
    return marks;
}

}  // namespace

SoundMarks Library::marksOf(std::uint64_t sound) { return MarksReader(*db_).of(sound); }

// Both tables are asked, since a sound that is only tagged has no row in marks.
bool Library::holdsMarks() {
    Statement any = db_->prepare("SELECT EXISTS(SELECT 1 FROM marks) OR EXISTS(SELECT 1 FROM tags)");
    return any.step() && any.integer(0) != 0;
}

// Replaces all that is kept for the sound. The caller must hold a write transaction, as between
// the deletes and the inserts the sound has lost its marks.
void Library::writeMarks(std::uint64_t sound, const SoundMarks& marks) {
    Statement clear = db_->prepare("DELETE FROM marks WHERE sound = ?1");
    clear.bind(1, stored(sound));
    clear.step();
    // A sound without flags or a note gets no row, or everyMark would list it as marked.
    if (marks.favourite || marks.hidden || !marks.note.empty()) {
        Statement keep = db_->prepare("INSERT INTO marks(sound, favourite, hidden, note) VALUES(?1, ?2, ?3, ?4)");
        keep.bind(1, stored(sound)).bind(2, std::int64_t{marks.favourite}).bind(3, std::int64_t{marks.hidden});
        keep.bind(4, marks.note);
        keep.step();
    }
    Statement untag = db_->prepare("DELETE FROM tags WHERE sound = ?1");
    untag.bind(1, stored(sound));
    untag.step();
    // A tag keeps the spelling it was first typed with, on every sound.
    Statement name = db_->prepare("INSERT OR IGNORE INTO tag_names(folded, shown) VALUES(?1, ?2)");
    Statement tag = db_->prepare("INSERT OR IGNORE INTO tags(sound, folded) VALUES(?1, ?2)");
    for (const std::string& shown : marks.tags) {
        const std::string folded = foldedTag(shown);
        // everyMark and tagCounts join tags to tag_names, so a tag without its name there would be
        // missing from both.
        name.bind(1, folded).bind(2, shown);
        name.step();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        name.reset();
        tag.bind(1, stored(sound)).bind(2, folded);
        tag.step();
        tag.reset();
    }
}

SoundMarks Library::changeMarks(std::uint64_t sound, const MarksChange& change) {
    changeMarks(std::vector<std::uint64_t>{sound}, change);
    return marksOf(sound);
}

// One transaction and at most one copy serve the whole list. A sound listed twice is compared the
// second time with what the first pass wrote.
void Library::changeMarks(const std::vector<std::uint64_t>& sounds, const MarksChange& change) {
    WriteTransaction transaction = writing();
    bool changed = false;
    for (const std::uint64_t sound : sounds) {
        const SoundMarks now = marksOf(sound);
        const SoundMarks marks = changedMarks(now, change);
        if (marks == now) continue;
        writeMarks(sound, marks);
        changed = true;
    }
    // A copy is made only for a real change: each new one can push out the oldest, so changes that
    // alter nothing would use up the history.
    if (changed) {
        commitKeepingCopy(transaction);
    } else {
        transaction.commit();
    }
}

void Library::restoreMarks(std::uint64_t sound, const SoundMarks& marks) {
    WriteTransaction transaction = writing();
    if (marks == marksOf(sound)) return;
    writeMarks(sound, marks);
    commitKeepingCopy(transaction);
}

std::vector<std::pair<std::string, std::size_t>> Library::tagCounts() {
    Statement counts = db_->prepare(
        "SELECT n.shown, count(*) FROM tags t JOIN tag_names n ON n.folded = t.folded GROUP BY t.folded "
        "ORDER BY t.folded");
    std::vector<std::pair<std::string, std::size_t>> found;
    while (counts.step()) found.emplace_back(counts.text(0), static_cast<std::size_t>(counts.integer(1)));
    return found;
}

std::vector<std::pair<std::uint64_t, SoundMarks>> Library::everyMark() {
    // Two passes in the order of the fingerprints as stored, merged, rather
    // than two lookups a sound: a copy after each change reads every mark.
    Statement kept = db_->prepare("SELECT sound, favourite, hidden, note FROM marks ORDER BY sound");
    Statement tags = db_->prepare(
        "SELECT t.sound, n.shown FROM tags t JOIN tag_names n ON n.folded = t.folded ORDER BY t.sound, t.folded");
    std::vector<std::pair<std::uint64_t, SoundMarks>> every;
    // Finds the entry by looking at the last one alone, which works because both passes come in
    // ascending order. The reference holds only until the next entry is added.
    const auto at = [&every](std::int64_t stored) -> SoundMarks& {
        const auto sound = static_cast<std::uint64_t>(stored);
        if (every.empty() || every.back().first != sound) every.emplace_back(sound, SoundMarks{});
        return every.back().second;
    };
    bool haveMark = kept.step();
    bool haveTag = tags.step();
    while (haveMark || haveTag) {
        // The smaller stored number goes next, a mark before tags of the same sound. With a mark
        // on 5 and tags on 3 and 5, the entry for 3 is made first, then 5 from its mark, and the
        // last tag joins that entry.
        if (haveMark && (!haveTag || kept.integer(0) <= tags.integer(0))) {
            SoundMarks& marks = at(kept.integer(0));
            marks.favourite = kept.integer(1) != 0;
            marks.hidden = kept.integer(2) != 0;
            marks.note = kept.text(3);
            haveMark = kept.step();
        } else {
            at(tags.integer(0)).tags.push_back(tags.text(1));
            haveTag = tags.step();
        }
    }
    return every;
}

void Library::mergeMarks(const std::vector<std::pair<std::uint64_t, SoundMarks>>& marks) {
    (void)importMarksAndSets(MarksFile{marks, {}});
}

// One read transaction keeps marks and sets from the same state of the library. commitKeepingCopy
// calls this with its write transaction still open, so the copy includes the change being made.
MarksFile Library::marksAndSets() {
    ReadTransaction reading(*db_);
    return {everyMark(), everySet()};
}

// Hands the failure over once and clears it.
std::optional<MarksCopyFailure> Library::takeMarksCopyFailure() { return std::exchange(marksCopyFailure_, std::nullopt); }

void Library::commitKeepingCopy(WriteTransaction& transaction) {
    // Read before the commit, so that a failing read is thrown while the change is still
    // uncommitted.
    const MarksFile made = marksAndSets();
    transaction.commit();
    // From here on the change is made: nothing the copy meets may say it was not.
    try {
        // A copy that succeeds gives nothing, which also clears an earlier failure nobody took.
        marksCopyFailure_ = keepMarksCopy(file_, marksFileText(made), marksCopyTime());
    } catch (const std::exception& error) {
        marksCopyFailure_ = MarksCopyFailure{marksCopiesFolder(file_), error.what()};
    }
}

}  // namespace orbelune::library
