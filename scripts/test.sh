#!/usr/bin/env bash
# Builds and runs every test: the normal build (core, command line, and the
# window offscreen and under Xvfb), the core and command-line tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded
# fuzzing run of the dump core.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${ORBELUNE_FUZZ_SECONDS:-60}
jobs=$(nproc)

./scripts/install-deps.sh

echo "== Build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Sanitizers (address, undefined behaviour)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBELUNE_SANITIZE=ON \
  -DORBELUNE_BUILD_GUI=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Fuzzing the dump core for ${fuzz_seconds} s"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELUNE_FUZZ=ON >/dev/null
cmake --build build-fuzz
mkdir -p build-fuzz/corpus
if ! ./build-fuzz/tests/fuzz/fuzz_dump_core -max_total_time="$fuzz_seconds" -max_len=512 \
    -artifact_prefix=build-fuzz/ build-fuzz/corpus >build-fuzz/fuzz.log 2>&1; then
  cat build-fuzz/fuzz.log
  echo "The fuzzer found a fault; the input is kept in build-fuzz/."
  exit 1
fi
tail -n 1 build-fuzz/fuzz.log

echo "All tests passed."
