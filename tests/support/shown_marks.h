// SPDX-License-Identifier: MIT
// A sound's marks as a failing test prints them, rather than as bytes.
#pragma once

#include <ostream>

#include "library/sound_marks.h"

namespace orbelune::library {

inline void PrintTo(const SoundMarks& marks, std::ostream* out) {
    *out << "{favourite " << marks.favourite << ", hidden " << marks.hidden << ", tags [";
    for (std::size_t t = 0; t < marks.tags.size(); ++t) *out << (t ? ", \"" : "\"") << marks.tags[t] << "\"";
    *out << "], note \"" << marks.note << "\"}";
}

}  // namespace orbelune::library
