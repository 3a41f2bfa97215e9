#!/usr/bin/env bash
# Builds and runs every test: the normal build with warnings as errors (core,
# command line, and the window offscreen and under Xvfb), the Debian package
# installed and removed again, plain Release builds of the core as
# distributions make them (GCC and Clang), the core and command-line tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and bounded
# fuzzing runs of the dump core, the split names and the listings.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${ORBELUNE_FUZZ_SECONDS:-60}
small_fuzz_seconds=$(( (fuzz_seconds + 3) / 4 ))
jobs=$(nproc)

./scripts/install-deps.sh --tests

echo "== Build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELUNE_WERROR=ON -DORBELUNE_BUILD_TESTS=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Debian package"
rm -f build/orbelune_*.deb
(cd build && cpack -G DEB >/dev/null)
./tests/app/deb_test.sh build/orbelune_*.deb

echo "== Plain Release builds of the core, as distributions build it (GCC, Clang)"
for compiler in g++ clang++; do
  folder=build-release-${compiler%++}
  CXX=$compiler cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_GUI=OFF >/dev/null
  cmake --build "$folder"
  ctest --test-dir "$folder" --output-on-failure -j "$jobs"
done

echo "== Sanitizers (address, undefined behaviour)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBELUNE_SANITIZE=ON -DORBELUNE_WERROR=ON \
  -DORBELUNE_BUILD_GUI=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Fuzzing the dump core for ${fuzz_seconds} s; split names, listings, the bank document and parameter texts for ${small_fuzz_seconds} s each"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELUNE_FUZZ=ON >/dev/null
cmake --build build-fuzz
fuzz() {
  local target=$1 seconds=$2
  shift 2
  mkdir -p "build-fuzz/corpus-$target"
  if ! "./build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" "$@" -artifact_prefix=build-fuzz/ \
      "build-fuzz/corpus-$target" >"build-fuzz/$target.log" 2>&1; then
    cat "build-fuzz/$target.log"
    echo "The fuzzer $target found a fault; the input is kept in build-fuzz/."
    exit 1
  fi
  echo "$target: $(tail -n 1 "build-fuzz/$target.log")"
}
fuzz fuzz_dump_core "$fuzz_seconds" -max_len=512
fuzz fuzz_split_names "$small_fuzz_seconds" -max_len=64
fuzz fuzz_listings "$small_fuzz_seconds" -max_len=2048
fuzz fuzz_bank_document "$small_fuzz_seconds" -max_len=1200
fuzz fuzz_parameter_text "$small_fuzz_seconds" -max_len=96

echo "All tests passed."
