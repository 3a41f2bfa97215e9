#!/usr/bin/env bash
# The library's searches and adds at 64,000 programs, each beside its floor
# in the same run: `library find TEXT` beside the start of `orbelune-cli
# --version`, and `library add` beside SQLite's own import of the same rows
# into the same tables and indexes. A benchmark, not a test: nothing here
# fails on a figure.
#   bench/library_search.sh [--banks N] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF -DORBELUNE_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target orbelune-cli bench_run_measured

/usr/bin/python3 bench/library_search.py \
  --cli build-bench/src/cli/orbelune-cli \
  --run-measured build-bench/bench/bench_run_measured \
  --work build-bench/work/library-search \
  --sample ../shared/samples/DM12_-_Juno_106_Presets_H.syx "$@"
