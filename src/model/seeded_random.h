// SPDX-License-Identifier: MIT
// Numbers drawn from a seed, the same on every machine: SplitMix64, and the
// draws a variation takes from it written out here, since the standard
// library's distributions give other numbers from one seed on another
// implementation.
#pragma once

#include <cstdint>

namespace orbelune::model {

// A seed from the system's random source, of at most 12 digits so that a
// user can read it and type it again to make the same sounds.
std::uint64_t drawnSeed();

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    // The next 64 bits of SplitMix64.
    std::uint64_t next();
    // A whole number from first to last (first <= last), each as likely: a
    // draw below 2^64 mod the count is drawn again.
    std::int64_t between(std::int64_t first, std::int64_t last);
    // True for a share of hundredths in 10,000 of the draws: a draw from 0
    // to 9,999 below it.
    bool chance(int hundredthsOfAPercent);

private:
    std::uint64_t state_;
};

}  // namespace orbelune::model
