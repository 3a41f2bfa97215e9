#!/usr/bin/env python3
"""The start of orbelune-cli's shortest commands against the C++ floor.

Runs `--version`, `info BANK` and `list BANK` and a C++ hello world in turn,
many times, and prints a Markdown table of the median CPU time of each and
its ratio to the floor's, measured in the same run; with valgrind, the
instructions each executes too, which do not move with the machine's load.
A benchmark, not a test: nothing here fails on a ratio.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys


def cpu_seconds(run_measured, command):
    result = subprocess.run([run_measured, os.devnull, *command], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"start: {' '.join(command)} failed with status {result.returncode}")
    return int(result.stdout.split()[0]) / 1e6


def instructions(command):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
                            capture_output=True, text=True)
    for line in result.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split()[-1])
    sys.exit(f"start: valgrind counted nothing for {' '.join(command)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--hello", required=True)
    parser.add_argument("--run-measured", required=True)
    parser.add_argument("--bank", required=True)
    parser.add_argument("--runs", type=int, default=200)
    args = parser.parse_args()

    floor = [args.hello]
    commands = {
        "`--version`": [args.cli, "--version"],
        "`info BANK`": [args.cli, "info", args.bank],
        "`list BANK`": [args.cli, "list", args.bank],
    }
    times = {name: [] for name in commands}
    floor_times = []
    # Interleaved, so that every side sees the same machine.
    for _ in range(args.runs):
        floor_times.append(cpu_seconds(args.run_measured, floor))
        for name, command in commands.items():
            times[name].append(cpu_seconds(args.run_measured, command))
    floor_ms = statistics.median(floor_times) * 1000
    counted = shutil.which("valgrind") is not None
    floor_instructions = instructions(floor) if counted else None

    print(f"| what | CPU ms, median of {args.runs} | vs floor | instructions | vs floor | target |")
    print("|---|---:|---:|---:|---:|---:|")
    print(f"| C++ hello world (floor) | {floor_ms:.2f} | 1.00 | "
          f"{f'{floor_instructions:,}' if counted else ''} | {'1.00' if counted else ''} | |")
    for name, command in commands.items():
        ms = statistics.median(times[name]) * 1000
        count = instructions(command) if counted else None
        print(f"| {name} | {ms:.2f} | {ms / floor_ms:.2f} | {f'{count:,}' if counted else ''} | "
              f"{f'{count / floor_instructions:.2f}' if counted else ''} | 1.25 |")


if __name__ == "__main__":
    main()
