// SPDX-License-Identifier: MIT
// The marks of sounds read one after another, with the statements that read
// them made once: for a sound's marks, and for the rows of a listing.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "library/library.h"
#include "library/sound_marks.h"
#include "library/sqlite.h"

namespace orbelune::library {

class MarksReader {
public:
    explicit MarksReader(Connection& db);
    // None for a sound never marked.
    SoundMarks of(std::uint64_t sound);

private:
    Statement kept_;
    Statement tags_;
};

// The marks of the sounds a listing shows, row after row: looked up only for
// the sounds marked at all (most of a library's are not), each again only
// when the sound changes (a million groups of dupes hold one at a time), and
// all of them in one read transaction with the listing's own reads, so that
// the rows and their marks are of one moment and the library is locked once,
// not once a row. Made before the listing's search, and kept until it ends.
class MarksOfRows {
public:
    explicit MarksOfRows(Library& library);
    const SoundMarks& of(std::uint64_t sound);

private:
    ReadTransaction reading_;
    std::unordered_set<std::uint64_t> marked_;
    MarksReader reader_;
    std::optional<std::uint64_t> lastSound_;
    SoundMarks last_;
};

}  // namespace orbelune::library
