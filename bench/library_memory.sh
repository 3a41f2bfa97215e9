#!/usr/bin/env bash
# The peak memory of library add (command line and window) and dupes at
# 256,000 and 1,000,000 programs.
# A benchmark, not a test.   bench/library_memory.sh [--sizes 2000,7813]
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF \
  -DORBELUNE_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target orbelune-cli bench_run_measured bench_library_window
/usr/bin/python3 bench/library_memory.py --cli build-bench/src/cli/orbelune-cli \
  --run-measured build-bench/bench/bench_run_measured --window build-bench/bench/bench_library_window "$@"
