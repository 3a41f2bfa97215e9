#!/usr/bin/env bash
# Builds and runs every test: the normal build with warnings as errors (core,
# command line, MIDI over JACK, and the window offscreen and under Xvfb), the
# Debian package installed and removed again, plain Release builds of the
# core as distributions make them (GCC and Clang), the core, command-line and
# MIDI tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# bounded fuzzing runs of the dump core, the split names and the listings.
# Every build goes through ccache, so that a second run on the same machine
# rebuilds only what changed. A test that dies by a signal leaves a core
# dump, whose backtrace is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${ORBELUNE_FUZZ_SECONDS:-60}
small_fuzz_seconds=$(( (fuzz_seconds + 3) / 4 ))
jobs=$(nproc)

./scripts/install-deps.sh --tests

launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# A crashing test dumps its core where it runs (the kernel's pattern here is
# "core"); its backtrace is printed below, and the run fails as it would.
ulimit -c unlimited 2>/dev/null || echo "core dumps cannot be enabled here: a crash is named, not explained"

backtraces() {  # folder
  local core executable
  while IFS= read -r core; do
    executable=$(file -b "$core" | sed -n "s/.*execfn: '\([^']*\)'.*/\1/p")
    # A program started by a relative path: from the folder it ran in.
    [[ -n $executable && $executable != /* ]] && executable=$(dirname "$core")/$executable
    echo "== Backtrace of $core (${executable:-unknown program})"
    if [[ -n $executable && -x $executable ]]; then
      gdb -batch -nx -ex "thread apply all bt" "$executable" "$core" 2>&1 | grep -v "^\[New LWP" || true
    fi
  done < <(find "$1" -type f \( -name core -o -name 'core.[0-9]*' \))
}

run_tests() {  # folder, ctest options...
  local folder=$1
  shift
  find "$folder" -type f \( -name core -o -name 'core.[0-9]*' \) -delete
  if ! ctest --test-dir "$folder" --output-on-failure -j "$jobs" "$@"; then
    backtraces "$folder"
    return 1
  fi
}

echo "== Build and tests"
cmake -S . -B build -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELUNE_WERROR=ON \
  -DORBELUNE_BUILD_TESTS=ON >/dev/null
cmake --build build
run_tests build

echo "== Debian package"
rm -f build/orbelune_*.deb
(cd build && cpack -G DEB >/dev/null)
./tests/app/deb_test.sh build/orbelune_*.deb

# The MIDI tests over JACK run in the main build and under the sanitizers,
# where a race on a link shows: twice is enough for them.
echo "== Plain Release builds of the core, as distributions build it (GCC, Clang)"
for compiler in g++ clang++; do
  folder=build-release-${compiler%++}
  CXX=$compiler cmake -S . -B "$folder" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DORBELUNE_BUILD_GUI=OFF -DORBELUNE_JACK_TESTS=OFF -DORBELUNE_FAULT_TESTS=OFF >/dev/null
  cmake --build "$folder"
  run_tests "$folder"
done

echo "== Sanitizers (address, undefined behaviour)"
cmake -S . -B build-asan -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DORBELUNE_SANITIZE=ON \
  -DORBELUNE_WERROR=ON -DORBELUNE_BUILD_GUI=OFF >/dev/null
cmake --build build-asan
# abort_on_error: a sanitizer's report ends in a core dump too. A dump of the
# whole shadow memory would be terabytes: ASan leaves it out.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:disable_coredump=1 run_tests build-asan

echo "== Fuzzing the dump core for ${fuzz_seconds} s; split names, listings, the bank document, parameter texts and marks files for ${small_fuzz_seconds} s each"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBELUNE_FUZZ=ON \
  >/dev/null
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
fuzz fuzz_marks_file "$small_fuzz_seconds" -max_len=512

echo "All tests passed."
