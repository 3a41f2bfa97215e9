#!/usr/bin/env bash
# Sounds like this one, measured. The library's search for the 10 nearest
# among 100,000 and 1,000,000 made-up programs, beside the floor of reading
# every program's parameters once from memory, in the same run, and the
# command line's own time and peak memory for the same search; then, for the
# folders or library given, how often a program's nearest neighbour shares
# its category beside what chance gives (the share of same-category pairs);
# and the time of the near duplicates among 5,000 and 20,000 made-up programs.
# A benchmark, not a test: nothing here fails on a figure.
#   bench/similar.sh [--sizes N,...] [PATH... | --library FILE]
set -euo pipefail
cd "$(dirname "$0")/.."

sizes=100000,1000000
if [[ ${1:-} == --sizes ]]; then sizes=$2; shift 2; fi

./scripts/install-deps.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF -DORBELUNE_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target orbelune-cli bench_similar bench_run_measured

work=build-bench/work
mkdir -p "$work"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "The 10 nearest sounds in the library ($(date -u +%F), $(nproc) cores)"
echo
echo "| programs | search, median | slowest | floor: the rows read once | vs floor | library similar, start included | its peak memory |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
IFS=, read -ra each <<<"$sizes"
for programs in "${each[@]}"; do
  library=$work/similar-$programs.sqlite3
  [[ -f $library ]] || ./build-bench/bench/bench_similar --make "$library" "$programs"
  ./build-bench/bench/bench_similar --search "$library" 9 >"$work/similar.txt"
  value() { awk -v key="$1" '$1 == key { print $2 }' "$work/similar.txt"; }
  # The command line asked for the sound of the library's first program.
  sound=$(./build-bench/src/cli/orbelune-cli library --library "$library" find --json "Sound 0 " |
    sed -n 's/.*"sound": "\([0-9a-f]*\)".*/\1/p' | head -1)
  walls=()
  for _ in 1 2 3 4 5; do
    read -r _ wall peak < <(./build-bench/bench/bench_run_measured /dev/null \
      ./build-bench/src/cli/orbelune-cli library --library "$library" similar --sound "$sound")
    walls+=("$((wall / 1000))")
  done
  wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 3p)
  echo "| $programs | $(value search_median_ms) ms | $(value search_slowest_ms) ms | $(value floor_median_ms) ms" \
    "| $(ratio "$(value search_median_ms)" "$(value floor_median_ms)") | $wall ms | $((peak / 1024)) MiB |"
done

echo
echo "| made-up programs | near duplicates within 0.02, every pair measured | groups |"
echo "|---:|---:|---:|"
for programs in 5000 20000; do
  ./build-bench/bench/bench_similar --near-duplicates "$programs" >"$work/near.txt"
  near() { awk -v key="$1" '$1 == key { print $2 }' "$work/near.txt"; }
  echo "| $programs | $(near near_ms) ms | $(near groups) |"
done

if [[ $# -gt 0 ]]; then
  if [[ $1 == --library ]]; then
    ./build-bench/bench/bench_similar --quality-library "$2" >"$work/quality.txt"
  else
    ./build-bench/bench/bench_similar --quality "$@" >"$work/quality.txt"
  fi
  value() { awk -v key="$1" '$1 == key { print $2 }' "$work/quality.txt"; }
  echo
  echo "| programs | nearest neighbour of the same category | chance |"
  echo "|---:|---:|---:|"
  echo "| $(value programs) | $(value nearest_same_category) | $(value chance) |"
fi
