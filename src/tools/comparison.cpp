// SPDX-License-Identifier: MIT
#include "tools/comparison.h"

#include <algorithm>
#include <unordered_map>

#include "sysex/bank_reading.h"

namespace orbelune::tools {

using namespace orbelune::model;
using namespace orbelune::sysex;

namespace {

PositionMatch matchOf(const Fingerprints& a, const Fingerprints& b) {
    if (a.full == b.full) return PositionMatch::Same;
    return a.sound == b.sound ? PositionMatch::RenamedOnly : PositionMatch::Different;
}

}  // namespace

Comparison compareDumps(DumpSide a, DumpSide b) {
    const std::vector<Program> recordsA = programsOf(a.dump, a.kind);
    const std::vector<Program> recordsB = programsOf(b.dump, b.kind);
    std::vector<Fingerprints> printsA;
    std::unordered_map<std::uint64_t, std::size_t> firstPlaceInA;
    for (std::size_t k = 0; k < recordsA.size(); ++k) {
        printsA.push_back(recordsA[k].fingerprints());
        firstPlaceInA.emplace(printsA.back().sound, k);
    }

    Comparison comparison;
    const std::size_t positions = std::max(recordsA.size(), recordsB.size());
    for (std::size_t k = 0; k < positions; ++k) {
        if (k >= recordsB.size()) {
            comparison.positions.push_back({k, PositionMatch::OnlyInA, recordsA[k].name(), {}});
            continue;
        }
        const Fingerprints printB = recordsB[k].fingerprints();
        const std::string nameB = recordsB[k].name();
        if (k >= recordsA.size()) {
            comparison.positions.push_back({k, PositionMatch::OnlyInB, {}, nameB});
        } else {
            comparison.positions.push_back({k, matchOf(printsA[k], printB), recordsA[k].name(), nameB});
        }
        const bool sameSoundHere = k < recordsA.size() && printsA[k].sound == printB.sound;
        const auto elsewhere = firstPlaceInA.find(printB.sound);
        if (!sameSoundHere && elsewhere != firstPlaceInA.end()) comparison.moved.push_back({k, elsewhere->second});
    }
    return comparison;
}

}  // namespace orbelune::tools
