// SPDX-License-Identifier: MIT
#include "model/parameter_locks.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orbelune::model {
namespace {

// Turns a typed text into locked parameter numbers: lock() first compares it with the section
// names and locks the sound parameters of the one that matches, and failing that asks
// findParameter for a single one, so a section wins over a parameter of the same name.
bool sameInAnyCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool ParameterLocks::lock(std::string_view sectionOrParameter) {
    const std::vector<std::string>& sections = parameterSections();
    const auto section = std::find_if(sections.begin(), sections.end(),
                                      [&](const std::string& name) { return sameInAnyCase(name, sectionOrParameter); });
    if (section != sections.end()) {
        const auto index = static_cast<std::size_t>(section - sections.begin());
        bool any = false;
        for (const Parameter& parameter : parameterTable()) {
            // The number test also keeps set() within the bitset's 223 bits; past them it throws.
            if (parameter.number <= kLastSoundParameter && parameter.sectionIndex == index) {
                locked_.set(parameter.number);
                any = true;
            }
        }
        // The name's and the category's sections hold nothing a variation changes.
        return any;
    }
    const Parameter* parameter = findParameter(sectionOrParameter);
    // "240" finds a parameter, but not one of the sound, so it locks nothing.
    if (!parameter || parameter->number > kLastSoundParameter) return false;
    locked_.set(parameter->number);
    return true;
}

}  // namespace orbelune::model
