// SPDX-License-Identifier: MIT
// The parameters of a sound a variation or a blend keeps as they are: whole
// sections as `show` names them (LFO 1, OSC 2, VCF, Arpeggiator, FX 1 ...)
// and single parameters.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

#include "model/parameters.h"

namespace orbelune::model {

class ParameterLocks {
public:
    // A section by its name, in any case, else one parameter of the sound
    // (0 to 222) by its number or name; false, locking nothing, for a text
    // that names neither.
    bool lock(std::string_view sectionOrParameter);
    void lockParameter(std::size_t number) { locked_.set(number); }
    bool isLocked(std::size_t number) const { return number <= kLastSoundParameter && locked_.test(number); }
    bool none() const { return locked_.none(); }

private:
    std::bitset<kLastSoundParameter + 1> locked_;
};

}  // namespace orbelune::model
