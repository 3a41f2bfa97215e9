// SPDX-License-Identifier: MIT
#include "tools/comparison.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "sysex/bank_reading.h"

namespace orbelune::tools {

using namespace orbelune::model;
using namespace orbelune::sysex;

namespace {

// Compares two lists of program slots position by position, and notes the sounds of B that stand
// elsewhere in A. compareBanks copies the programs of both banks into slots for compareSlots,
// which first takes the fingerprints of A and indexes its sounds, then walks the positions and
// grades each pair with matchOf, by the full fingerprint first and by the sound alone after that.
PositionMatch matchOf(const Fingerprints& a, const Fingerprints& b) {
    if (a.full == b.full) return PositionMatch::Same;
    return a.sound == b.sound ? PositionMatch::RenamedOnly : PositionMatch::Different;
}

}  // namespace

Comparison compareBanks(const model::Bank& a, const model::Bank& b) {
    return compareSlots(std::vector<Slot>(a.programs().begin(), a.programs().end()),
                        std::vector<Slot>(b.programs().begin(), b.programs().end()));
}

Comparison compareSlots(const std::vector<Slot>& a, const std::vector<Slot>& b) {
    std::vector<std::optional<Fingerprints>> printsA;
    std::unordered_map<std::uint64_t, std::size_t> firstPlaceInA;
    for (std::size_t k = 0; k < a.size(); ++k) {
        printsA.push_back(a[k] ? std::optional(a[k]->fingerprints()) : std::nullopt);
        // emplace leaves an existing entry alone, so a sound at 2 and at 5 in A is looked up as 2.
        if (printsA.back()) firstPlaceInA.emplace(printsA.back()->sound, k);
    }

    Comparison comparison;
    // Past its end the shorter side counts as empty: with 3 slots in A and 5 in B, positions 3 and
    // 4 can only be OnlyInB or skipped.
    const std::size_t positions = std::max(a.size(), b.size());
    for (std::size_t k = 0; k < positions; ++k) {
        const bool inA = k < a.size() && a[k];
        const bool inB = k < b.size() && b[k];
        if (!inB) {
            if (inA) comparison.positions.push_back({k, PositionMatch::OnlyInA, a[k]->name(), {}});
            continue;
        }
        const Fingerprints printB = b[k]->fingerprints();
        const std::string nameB = b[k]->name();
        if (!inA) {
            comparison.positions.push_back({k, PositionMatch::OnlyInB, {}, nameB});
        } else {
            comparison.positions.push_back({k, matchOf(*printsA[k], printB), a[k]->name(), nameB});
        }
        const bool sameSoundHere = inA && printsA[k]->sound == printB.sound;
        const auto elsewhere = firstPlaceInA.find(printB.sound);
        // A sound that matches at its own position has not moved, even when A also holds it
        // earlier.
        if (!sameSoundHere && elsewhere != firstPlaceInA.end()) comparison.moved.push_back({k, elsewhere->second});
    }
    return comparison;
}

}  // namespace orbelune::tools
