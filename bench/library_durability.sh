#!/usr/bin/env bash
# What keeping every change on the disk costs: a mark, a set change and an
# add of 64,000 programs, beside the same by an Orbelune built from an
# earlier revision (main by default), in the same run. A benchmark, not a
# test: nothing here fails on a figure.
#   bench/library_durability.sh [--baseline-revision REV] [--runs N] [--banks N]
set -euo pipefail
cd "$(dirname "$0")/.."
revision=main
if [[ ${1:-} == --baseline-revision ]]; then revision=$2; shift 2; fi

./scripts/install-deps.sh --bench

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target orbelune-cli
baseline=build-bench/baseline
rm -rf "$baseline" && mkdir -p "$baseline"
git archive "$revision" | tar -x -C "$baseline"
cmake -S "$baseline" -B "$baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF >/dev/null
cmake --build "$baseline/build" --target orbelune-cli

/usr/bin/python3 bench/library_durability.py \
  --cli build-bench/src/cli/orbelune-cli \
  --baseline "$baseline/build/src/cli/orbelune-cli" \
  --work build-bench/work/library-durability "$@"
