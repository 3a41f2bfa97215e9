// SPDX-License-Identifier: MIT
#include "library/marks_reader.h"

namespace orbelune::library {

// Reads a sound's marks through two statements prepared once and reset after each use, so that the
// next sound can be bound to them. MarksOfRows answers from a set of the marked sounds and the
// last marks read before it asks MarksReader, so an unmarked sound, or a run of rows with one
// sound, costs no query.
MarksReader::MarksReader(Connection& db)
    : kept_(db.prepare("SELECT favourite, hidden, note FROM marks WHERE sound = ?1")),
      tags_(db.prepare("SELECT n.shown FROM tags t JOIN tag_names n ON n.folded = t.folded WHERE t.sound = ?1 "
                       "ORDER BY t.folded")) {}

SoundMarks MarksReader::of(std::uint64_t sound) {
    SoundMarks marks;
    // SQLite's integers are signed: a sound of 2^63 or more is bound as a negative number, and
    // MarksOfRows casts it back.
    const auto stored = static_cast<std::int64_t>(sound);
    kept_.bind(1, stored);
    if (kept_.step()) {
        marks.favourite = kept_.integer(0) != 0;
        marks.hidden = kept_.integer(1) != 0;
        marks.note = kept_.text(2);
    }
    kept_.reset();
    tags_.bind(1, stored);
    while (tags_.step()) marks.tags.push_back(tags_.text(0));
    tags_.reset();
    return marks;
}

MarksOfRows::MarksOfRows(Library& library) : reading_(library.connection()), reader_(library.connection()) {
    Statement marked = library.connection().prepare("SELECT sound FROM marks UNION SELECT sound FROM tags");
    while (marked.step()) marked_.insert(static_cast<std::uint64_t>(marked.integer(0)));
}

// The reference is good until a call for another marked sound overwrites last_.
const SoundMarks& MarksOfRows::of(std::uint64_t sound) {
    static const SoundMarks kNone;
    if (!marked_.contains(sound)) return kNone;
    if (!lastSound_ || *lastSound_ != sound) {
        last_ = reader_.of(sound);
        lastSound_ = sound;
    }
    return last_;
}

}  // namespace orbelune::library
