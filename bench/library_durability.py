#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What keeping every change on the disk costs: a mark, a set change and an
add of 64,000 programs by this Orbelune, each beside the same by an Orbelune
built from an earlier revision (the baseline), runs of the two interleaved
in the same run. Wall time, since that is where an fsync costs. Prints a
Markdown table. A benchmark, not a test: nothing here fails on a ratio."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import bench  # noqa: E402


def record(number, sound, name):
    """A program dump whose sound is its own for each sound number."""
    data = bytearray(bench.RECORD)
    data[0:10] = bytes([0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x02, 0x07, 0x00, number])
    for i in range(10, bench.RECORD - 1):
        data[i] = (i * 7 + sound) % 0x80 if (i - 10) % 8 else 0
    for k, c in enumerate(name.ljust(16)[:16].encode()):
        data[bench.NAME_AT[k]] = c
    data[bench.RECORD - 1] = 0xF7
    return bytes(data)


def make_banks(folder, count):
    """count banks of 128 programs."""
    bench.empty_folder(folder)
    for b in range(count):
        with open(os.path.join(folder, f"bank-{b:05}.syx"), "wb") as f:
            f.write(b"".join(record(n, b * 128 + n, f"Sound {b} {n}") for n in range(128)))


def wall(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"bench: {' '.join(command)} failed: {result.stderr}")
    return seconds


def remove_library(library):
    for end in ("", "-journal", "-wal", "-shm"):
        if os.path.exists(library + end):
            os.remove(library + end)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--baseline", required=True, help="orbelune-cli of the earlier revision")
    parser.add_argument("--work", required=True)
    parser.add_argument("--banks", type=int, default=500)
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    banks = os.path.join(args.work, "banks")
    make_banks(banks, args.banks)
    first = os.path.join(banks, "bank-00000.syx")
    clis = {"baseline": args.baseline, "this": args.cli}
    libraries = {name: os.path.join(args.work, f"{name}.sqlite3") for name in clis}
    times = {(name, action): [] for name in clis for action in ("mark", "set", "add")}

    for run in range(args.runs):
        for name, cli in clis.items():
            library = libraries[name]
            if run == 0:
                remove_library(library)
                wall([cli, "library", "--library", library, "add", banks])
            base = [cli, "library", "--library", library]
            times[(name, "mark")].append(wall(base + ["mark", f"{first}:1", "--favourite" if run % 2 == 0 else "--no-favourite"]))
            change = ["--add", f"{first}:1"] if run % 2 == 0 else ["--remove", "1"]
            times[(name, "set")].append(wall(base + ["set", "Gig"] + change))
    # Each add into a library of nothing, fewer of them: each is long.
    for run in range(max(3, args.runs // 4)):
        for name, cli in clis.items():
            fresh = os.path.join(args.work, f"{name}-add.sqlite3")
            remove_library(fresh)
            times[(name, "add")].append(wall([cli, "library", "--library", fresh, "add", banks]))
            remove_library(fresh)

    programs = args.banks * 128
    print(f"| action | baseline ms | this ms | this / baseline |")
    print(f"|---|---:|---:|---:|")
    for action, said in (("mark", "library mark (a favourite)"), ("set", "library set --add / --remove"),
                         ("add", f"library add of {programs:,} programs")):
        before = statistics.median(times[("baseline", action)]) * 1000
        after = statistics.median(times[("this", action)]) * 1000
        print(f"| {said} | {before:.1f} | {after:.1f} | {after / before:.2f} |")
    shutil.rmtree(banks)


main()
