// SPDX-License-Identifier: MIT
// A library's marks as a file of JSON, by fingerprint: what `library marks
// --export` writes and `--import` reads, so that marks move to another
// machine with the files.
//   {"orbelune_marks": 1, "marks": [{"sound": "0123456789abcdef",
//    "favourite": true, "hidden": false, "tags": ["Warm"], "note": "..."}]}
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/sound_marks.h"
#include "model/result.h"

namespace orbelune::library {

using MarksBySound = std::vector<std::pair<std::uint64_t, SoundMarks>>;

// The most a marks file may hold, since it is read whole: the marks of a
// hundred thousand sounds, each tagged and noted, take a few MiB.
inline constexpr std::size_t kLargestMarksFile = std::size_t{64} << 20;

std::string marksFileText(const MarksBySound& marks);
// The marks the text holds, or why it is no file of marks, in words.
model::Result<MarksBySound, std::string> marksOfFileText(std::string_view text);

}  // namespace orbelune::library
