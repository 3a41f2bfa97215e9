#!/usr/bin/env bash
# The start of orbelune-cli's shortest commands (--version, info, list)
# against a C++ hello world built alike, in one run. A benchmark, not a test.
#   bench/start.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF \
  -DORBELUNE_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target orbelune-cli bench_hello bench_run_measured

bank=../shared/samples/DM12_-_Juno_106_Presets_H.syx
if [[ ! -f $bank ]]; then
  # A bank of 128 programs made here, as bench/bench.py makes it.
  bank=build-bench/start-bank.syx
  /usr/bin/python3 -c 'import sys; sys.path.insert(0, "bench"); import bench; open(sys.argv[1], "wb").write(bench.generated_bank())' "$bank"
fi
/usr/bin/python3 bench/start.py --cli build-bench/src/cli/orbelune-cli --hello build-bench/bench/bench_hello \
  --run-measured build-bench/bench/bench_run_measured --bank "$bank" "$@"
