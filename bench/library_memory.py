#!/usr/bin/env python3
"""The peak memory of `library add` and `library dupes` as the library grows.

Makes folders of 2,000 and 7,813 banks (256,000 and 1,000,064 programs, every
sound twice for dupes), adds each to a new library and lists its duplicates,
and prints a Markdown table of peak memory and wall time beside the same
run's floor, `info --json` over the same folder. A benchmark, not a test:
nothing here fails on a figure.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import bench  # noqa: E402


def make_banks(folder, count):
    """count banks of generated sounds, each sound its own."""
    os.makedirs(folder)
    base = bytearray(bench.generated_bank())
    for b in range(count):
        bank = bytearray(base)
        for n in range(128):
            bank[n * bench.RECORD + 100] = (b + n) % 0x80
            bank[n * bench.RECORD + 101] = (b // 128) % 0x80
        with open(os.path.join(folder, f"bank{b:05}.syx"), "wb") as out:
            out.write(bank)


def run(run_measured, command):
    result = subprocess.run([run_measured, os.devnull, *command], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"library_memory: {' '.join(command[:4])} ... failed with status {result.returncode}")
    cpu, wall, peak = result.stdout.split()
    return int(wall) / 1e6, int(peak) / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--run-measured", required=True)
    parser.add_argument("--window", help="bench_library_window, to add each folder in the window too")
    parser.add_argument("--sizes", default="2000,7813", help="banks per library, comma-separated")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="orbelune-memory-")
    try:
        print("| programs | what | wall s | peak MiB | floor: `info --json` peak MiB |")
        print("|---:|---|---:|---:|---:|")
        for banks in (int(size) for size in args.sizes.split(",")):
            folder = os.path.join(work, f"banks-{banks}")
            make_banks(folder, banks)
            twice = os.path.join(work, f"again-{banks}")
            shutil.copytree(folder, twice)
            programs = banks * 128
            files = sorted(os.path.join(folder, name) for name in os.listdir(folder))
            _, floor = run(args.run_measured, [args.cli, "info", "--json", *files])
            library = os.path.join(work, f"library-{banks}.sqlite3")
            add_wall, add_peak = run(args.run_measured, [args.cli, "library", "--library", library, "add", folder])
            print(f"| {programs:,} | `library add` | {add_wall:.2f} | {add_peak:.1f} | {floor:.1f} |")
            if args.window:
                in_window = os.path.join(work, f"window-{banks}.sqlite3")
                env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
                result = subprocess.run([args.window, "--add", in_window, folder], capture_output=True, text=True,
                                        env=env)
                if result.returncode != 0:
                    sys.exit(f"library_memory: the window's add failed with status {result.returncode}")
                figures = dict(line.split() for line in result.stdout.splitlines() if len(line.split()) == 2)
                print(f"| {programs:,} | the Library window's **Add folder** (then holds "
                      f"{float(figures['after_mib']):.1f} MiB) | {float(figures['add_ms']) / 1000:.2f} | "
                      f"{float(figures['peak_mib']):.1f} | |")
                os.remove(in_window)
            run(args.run_measured, [args.cli, "library", "--library", library, "add", twice])
            dupes_wall, dupes_peak = run(args.run_measured, [args.cli, "library", "--library", library, "dupes"])
            print(f"| {2 * programs:,} | `library dupes` ({programs:,} groups) | {dupes_wall:.2f} | "
                  f"{dupes_peak:.1f} | |")
            shutil.rmtree(twice)
            shutil.rmtree(folder)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
