#!/usr/bin/env bash
# Audition latency in the bank editor: Space to the message heard by the
# simulated synth over a private JACK server, beside the floor of one message
# through a link already open, measured in the same run. A benchmark, not a
# test: nothing here fails on a figure.
#   bench/audition.sh [PRESSES]
set -euo pipefail
cd "$(dirname "$0")/.."

presses=${1:-50}
./scripts/install-deps.sh --tests
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=ON -DORBELUNE_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target bench_audition

folder=build-bench/jack
server=orbelune-bench
tests/midi/jack_server.sh start "$folder" "$server"
trap 'tests/midi/jack_server.sh stop "$folder" "$server"' EXIT
JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 ./build-bench/bench/bench_audition "$presses" >"$folder/audition.txt"

value() { awk -v key="$1" '$1 == key { print $3 }' "$folder/audition.txt"; }
slowest() { awk -v key="$1" '$1 == key { print $5 }' "$folder/audition.txt"; }
first=$(awk '$1 == "first_press_ms" { print $2 }' "$folder/audition.txt")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "Audition, Space to the synth's port ($(date -u +%F), $(nproc) cores, $presses presses)"
echo
echo "| what | median | slowest | target | median vs floor |"
echo "|---|---:|---:|---:|---:|"
echo "| a message through an open link (floor) | $(value floor) ms | $(slowest floor) ms | | 1.00 |"
echo "| Space in the bank editor | $(value audition) ms | $(slowest audition) ms | 30 ms, 60 ms slowest | $(ratio "$(value audition)" "$(value floor)") |"
echo "| the first Space, which opens the port | $first ms | | | |"
