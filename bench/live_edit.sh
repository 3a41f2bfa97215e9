#!/usr/bin/env bash
# Live editing against the simulated synth over a private JACK server: a
# control change to its NRPN at the synth's port beside the floor of one
# control change through a link already open, a slider dragged through
# 1,000 values in a second, and 200 knob changes from the synth followed.
# A benchmark, not a test: nothing here fails on a figure.
#   bench/live_edit.sh [CHANGES]
set -euo pipefail
cd "$(dirname "$0")/.."

changes=${1:-50}
./scripts/install-deps.sh --tests
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=ON -DORBELUNE_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target bench_live_edit

folder=build-bench/jack
server=orbelune-bench
tests/midi/jack_server.sh start "$folder" "$server"
trap 'tests/midi/jack_server.sh stop "$folder" "$server"' EXIT
JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 ./build-bench/bench/bench_live_edit "$changes" >"$folder/live_edit.txt"

value() { awk -v key="$1" '$1 == key { print $2 }' "$folder/live_edit.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# At most one value a pause, over the time the drag took.
most=$(awk -v p="$(value drag_pause_ms)" -v ms="$(value drag_ms)" 'BEGIN { printf "%d", ms / p + 1 }')

echo "Live editing against the simulated synth ($(date -u +%F), $(nproc) cores, $changes changes)"
echo
echo "| what | figure | target | vs floor |"
echo "|---|---:|---:|---:|"
echo "| a control change through an open link (floor), median | $(value floor_median_ms) ms | | 1.00 |"
echo "| a change in the parameter pane to its NRPN heard, median | $(value change_median_ms) ms | 10 ms | $(ratio "$(value change_median_ms)" "$(value floor_median_ms)") |"
echo "| the same, slowest | $(value change_slowest_ms) ms | | |"
echo "| a slider dragged through 1,000 values in $(value drag_ms) ms: values sent | $(value drag_values) | at most $most (one a $(value drag_pause_ms) ms pause) | |"
echo "| the value the synth ended on (the drag's last: 231) | $(value drag_last) | 231 | |"
echo "| 200 knob changes from the synth: undo steps | $(value knob_steps) | 1 | |"
echo "| the window's longest frame meanwhile | $(value knob_longest_frame_ms) ms | 50 ms | |"
