// SPDX-License-Identifier: MIT
// A library's marks and sets as a file of JSON, by fingerprint: what
// `library marks --export` writes, `--import` reads, and the library keeps
// a copy of after each change (marks_copies.h), so that what users make
// moves to another machine with the files, and outlives the database.
//   {"orbelune_marks": 2, "marks": [{"sound": "0123456789abcdef",
//    "favourite": true, "hidden": false, "tags": ["Warm"], "note": "..."}],
//    "sets": [{"name": "Gig", "sounds": [{"sound": "0123456789abcdef",
//    "name": "Warm Pad"}]}]}
// Version 1 held the marks alone, and is read still.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/library.h"
#include "library/sound_marks.h"
#include "model/result.h"

namespace orbelune::library {

using MarksBySound = std::vector<std::pair<std::uint64_t, SoundMarks>>;

// A set by name, its sounds in order, each with the name it was put in as.
struct NamedSet {
    std::string name;
    std::vector<SetSound> sounds;

    bool operator==(const NamedSet&) const = default;
};

// What a file of marks holds: none of the sets for a file of version 1.
struct MarksFile {
    MarksBySound marks;
    std::vector<NamedSet> sets;

    bool operator==(const MarksFile&) const = default;
};

// The version written.
inline constexpr int kMarksFileVersion = 2;

// The most a marks file may hold, since it is read whole: the marks of a
// hundred thousand sounds, each tagged and noted, take a few MiB.
inline constexpr std::size_t kLargestMarksFile = std::size_t{64} << 20;

std::string marksFileText(const MarksFile& file);
// What the text holds, or why it is no file of marks, in words. A file of
// version 1 holds at least one mark; one of version 2 may hold nothing, as a
// copy of a library that holds nothing does.
model::Result<MarksFile, std::string> marksOfFileText(std::string_view text);

}  // namespace orbelune::library
