// SPDX-License-Identifier: MIT
// A fuzzer's check: a broken one stops the run where the fuzzer sees it, with
// the input that broke it kept.
#pragma once

namespace orbelune::fuzzing {

inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace orbelune::fuzzing
