#!/usr/bin/env bash
# The Library window over a library of a million programs (--programs N for
# another size): the time to its first rows, its memory, and a keystroke's
# time to its rows, next to `orbelune-cli library find` over the same
# library, measured in the same run. A benchmark, not a test: nothing here
# fails on a figure.
#   bench/library_window.sh [--programs N]
set -euo pipefail
cd "$(dirname "$0")/.."

programs=1000000
if [[ ${1:-} == --programs ]]; then programs=$2; fi

./scripts/install-deps.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_BUILD_TESTS=OFF -DORBELUNE_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target orbelune-cli bench_library_window bench_run_measured

work=build-bench/work
mkdir -p "$work"
library=$work/library-$programs.sqlite3
[[ -f $library ]] || ./build-bench/bench/bench_library_window --make "$library" "$programs"

# The command line's answer to the same search, start included: the baseline.
find_ms=()
for _ in 1 2 3 4 5; do
  read -r cpu wall peak < <(./build-bench/bench/bench_run_measured /dev/null \
    ./build-bench/src/cli/orbelune-cli library --library "$library" find "glass pa")
  find_ms+=("$(( wall / 1000 ))")
done
find_median=$(printf '%s\n' "${find_ms[@]}" | sort -n | sed -n 3p)

QT_QPA_PLATFORM=offscreen ./build-bench/bench/bench_library_window --measure "$library" >"$work/window.txt"
value() { awk -v key="$1" '$1 == key { print $2 }' "$work/window.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "Library window over $programs programs ($(date -u +%F), $(nproc) cores)"
echo
echo "| what | ms or MiB | target | vs library find ($find_median ms) |"
echo "|---|---:|---:|---:|"
echo "| window shows its first rows | $(value opened_ms) ms | 300 ms | $(ratio "$(value opened_ms)" "$find_median") |"
echo "| memory then (whole process) | $(value rss_open_mib) MiB | 150 MiB | |"
echo "| peak, with the count done | $(value peak_mib) MiB | | |"
echo "| Ctrl+End to the last rows read | $(value end_ms) ms | 100 ms | $(ratio "$(value end_ms)" "$find_median") |"
echo "| the middle by the scroll bar, its rows read | $(value middle_ms) ms | | $(ratio "$(value middle_ms)" "$find_median") |"
echo "| keystroke to its rows, median (pause of $(value pause_ms) ms included) | $(value keystroke_median_ms) ms | 30 ms | $(ratio "$(value keystroke_median_ms)" "$find_median") |"
echo "| keystroke to its rows, slowest | $(value keystroke_max_ms) ms | 30 ms | |"
echo "| keystroke that finds nothing | $(value nothing_found_ms) ms | 30 ms | $(ratio "$(value nothing_found_ms)" "$find_median") |"
echo "| sorted by name, its first rows | $(value sort_ms) ms | 100 ms | $(ratio "$(value sort_ms)" "$find_median") |"
echo "| sorted by name the other way | $(value sort_descending_ms) ms | 100 ms | $(ratio "$(value sort_descending_ms)" "$find_median") |"
