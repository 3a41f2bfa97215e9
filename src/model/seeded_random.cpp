// SPDX-License-Identifier: MIT
#include "model/seeded_random.h"

#include <random>

namespace orbelune::model {

std::uint64_t drawnSeed() {
    std::random_device device;
    // The first draw or the second fills the high 32 bits and the other the low; the remainder is
    // at most 999,999,999,999.
    return (std::uint64_t{device()} << 32 | device()) % 1000000000000ULL;
}

std::uint64_t SeededRandom::next() {
    // Only this addition changes the state, wrapping at 2^64; the mixing below works on a copy.
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int64_t SeededRandom::between(std::int64_t first, std::int64_t last) {
    const auto count = static_cast<std::uint64_t>(last - first) + 1;
    // 2^64 mod count, without 2^64: the draws below it would make the
    // smaller numbers likelier.
    const std::uint64_t unfair = (0 - count) % count;
    // For 10,000 numbers, 2^64 mod 10,000 is 1616: draws 0 to 1615 are redrawn.
    std::uint64_t drawn = next();
    while (drawn < unfair) drawn = next();
    return first + static_cast<std::int64_t>(drawn % count);
}

// 1250 holds for draws 0 to 1249; 0 never holds, 10,000 always.
bool SeededRandom::chance(int hundredthsOfAPercent) { return between(0, 9999) < hundredthsOfAPercent; }

}  // namespace orbelune::model
