#!/usr/bin/env bash
# Measures orbelune-cli and the window against their Unix and Qt counterparts
# and prints a Markdown table of medians and ratios. A benchmark, not a test:
# nothing here fails on a ratio.
#   bench/run.sh [--runs N] [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --bench

configure() {  # folder, options...
  local folder=$1; shift
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF "$@" >/dev/null
}
# The shipped build, plus two variants of the command line alone: the C++
# runtime linked in, and writes without fsync, to show what each costs.
configure build-bench -DORBELUNE_BUILD_BENCH=ON
configure build-bench-static -DORBELUNE_BUILD_GUI=OFF -DORBELUNE_STATIC_RUNTIME=ON
configure build-bench-nosync -DORBELUNE_BUILD_GUI=OFF -DORBELUNE_SYNC_WRITES=OFF
cmake --build build-bench --target orbelune orbelune-cli bench_plain_window bench_time_to_map bench_run_measured \
  bench_bank_document
cmake --build build-bench-static --target orbelune-cli
cmake --build build-bench-nosync --target orbelune-cli

# The window is measured on a private X server of its own.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY=$display /usr/bin/python3 bench/bench.py \
  --cli build-bench/src/cli/orbelune-cli \
  --static-cli build-bench-static/src/cli/orbelune-cli \
  --nosync-cli build-bench-nosync/src/cli/orbelune-cli \
  --window build-bench/src/app/orbelune \
  --plain-window build-bench/bench/bench_plain_window \
  --time-to-map build-bench/bench/bench_time_to_map \
  --run-measured build-bench/bench/bench_run_measured \
  --work build-bench/work \
  --sample ../shared/samples/DM12_-_Juno_106_Presets_H.syx \
  "$@"

echo
echo "The bank editor's document, on a full bank:"
./build-bench/bench/bench_bank_document
