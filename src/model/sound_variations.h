// SPDX-License-Identifier: MIT
// New sounds from old ones: variations of a program, and blends of two. Only
// the sound changes (data bytes 0 to 222); the name, the category (240) and
// bytes 241 to 244 stay the source's, and so does every locked parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/parameter_locks.h"
#include "model/program.h"

namespace orbelune::model {

// How far a variation strays, 0 to 100 %, in hundredths of a percent (0 to
// 10,000), so that it is worked out in whole numbers alike everywhere.
struct MutationAmount {
    int hundredths = 0;
};
// "30", "12.5", "0.25" (at most two decimals, 0 to 100); nothing otherwise.
std::optional<MutationAmount> mutationAmountOf(std::string_view text);

// For each parameter 0 to 222 not locked, drawn from its own numbers of the
// seed (SeededRandom seeded with seed ^ (number + 1) * 0x9E3779B97F4A7C15),
// so that locking one leaves the others as they would be: a value the table
// labels (isLabelledValue) becomes, by a chance of the amount, another of
// the parameter's labelled values, each as likely; any other moves by a
// whole number of steps drawn from -s to +s, s = round(amount x (max - min)),
// and is kept within min..max; a value outside the table's range, which the
// table cannot say the meaning of, is kept. The same program, amount, locks
// and seed give the same bytes on every machine.
Program mutated(const Program& program, MutationAmount amount, const ParameterLocks& locks, std::uint64_t seed);

// Where a blend stands between its two sounds, 0 (a's) to 1 (b's), as a
// fraction of whole numbers, so that it is worked out exactly.
struct BlendPoint {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};
// "0.5", "0", "1", ".25" (at most six decimals, 0 to 1); nothing otherwise.
std::optional<BlendPoint> blendPointOf(std::string_view text);

// For each parameter 0 to 222 not locked: where a's or b's value is labelled,
// a's before the middle and b's from it; elsewhere a + t x (b - a), rounded
// to the nearer whole number, a half towards b. Everything else is a's.
Program blended(const Program& a, const Program& b, BlendPoint at, const ParameterLocks& locks);

// A variation's name: the source's without its padding, then " ~N", the
// source's shortened to fit in the 16 characters of a name.
std::string variationName(std::string_view sourceName, std::size_t number);

// The blends from a's sound to b's in `steps` steps (2 or more): step K
// (from 1) at (K - 1) / (steps - 1), so a's sound first and b's last, and
// named variationName(a's name, K), so that the steps are told apart as
// variations are.
std::vector<Program> blendSteps(const Program& a, const Program& b, std::size_t steps, const ParameterLocks& locks);

// `count` variations of the program, variation N (from 1) drawn from seed
// + N - 1 and named variationName(its name, N): one seed makes them all
// again, and seed + 1 the second alone.
std::vector<Program> variationsOf(const Program& program, MutationAmount amount, const ParameterLocks& locks,
                                  std::uint64_t seed, std::size_t count);

}  // namespace orbelune::model
