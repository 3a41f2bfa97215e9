#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Each orbelune-cli command next to its Unix counterpart, and the window next
to a plain Qt window: medians of interleaved runs, their ratio, peak memory.

CPU time (user + system, from wait4) is what the ratios compare: it does not
count the time a process waits, so the other core's noise moves it little.
Wall time is shown too, since that is where an fsync costs."""

import argparse
import datetime
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import time

RECORD = 291
NAME_AT = [265, 267, 268, 269, 270, 271, 272, 273, 275, 276, 277, 278, 279, 280, 281, 283]


def generated_bank():
    """128 program dumps of made-up sounds, for a machine without the sample."""
    rng = random.Random(7)
    bank = bytearray()
    for number in range(128):
        record = bytearray([0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x02, 0x06, 0x00, number])
        record += bytes(rng.randrange(0x80) for _ in range(RECORD - 11)) + b"\xF7"
        # Name characters without their high bits, padded with spaces.
        for i, char in enumerate(f"Sound {number + 1:<10}"[:16]):
            record[NAME_AT[i]] = ord(char)
        for group_start in (258, 266, 274, 282):
            record[group_start] = 0
        bank += record
    return bytes(bank)


class Run:
    def __init__(self, cpu, wall, peak_kib):
        self.cpu, self.wall, self.peak_kib = cpu, wall, peak_kib


RUN_MEASURED = None  # set from --run-measured


def measure(command, stdout_path=None, before=None):
    """Runs the command once; its CPU time, wall time and peak memory."""
    if before:
        before()
    result = subprocess.run([RUN_MEASURED, stdout_path or os.devnull, *command], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"bench: {' '.join(command[:3])} ... failed with status {result.returncode}")
    cpu, wall, peak = result.stdout.split()
    return Run(int(cpu) / 1e6, int(wall) / 1e6, int(peak))


def compare(runs, ours, theirs):
    """Interleaved runs of two sides, so that both see the same machine."""
    mine, other = [], []
    for _ in range(runs):
        mine.append(ours())
        other.append(theirs())
    return mine, other


def median(runs, field):
    return statistics.median(getattr(run, field) for run in runs)


def milliseconds(seconds):
    return f"{seconds * 1000:.2f}"


def ratio(a, b):
    return f"{a / b:.2f}" if b > 0 else "n/a"


def empty_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)


def remove(*paths):
    def action():
        for path in paths:
            if os.path.exists(path):
                os.remove(path)
    return action


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        empty_folder(self.work)
        if os.path.isfile(args.sample):
            with open(args.sample, "rb") as f:
                data = f.read()
            self.bank_origin = f"a real bank of {len(data) // RECORD} programs"
        else:
            data = generated_bank()
            self.bank_origin = "a generated bank of 128 programs"
        self.bank = self.place("bank.syx", data)
        programs = os.path.join(self.work, "programs")
        os.makedirs(programs)
        self.programs = [self.place(f"programs/{i + 1:03}.syx", data[i * RECORD:(i + 1) * RECORD])
                         for i in range(len(data) // RECORD)]
        self.rows = []

    def place(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def out(self, name):
        return os.path.join(self.work, name)

    def single_file_commands(self, cli):
        """(name, Unix counterpart, our command, theirs, stdout file, before each run)."""
        bank, out, programs = self.bank, self.out, self.programs
        split_ours, split_theirs = out("split-ours"), out("split-theirs")
        return [
            ("bank", "cp", [cli, "bank", bank, "--bank", "B", "-o", out("bank-ours.syx")],
             ["cp", bank, out("bank-theirs.syx")], None, remove(out("bank-ours.syx"), out("bank-theirs.syx"))),
            ("extract", "dd", [cli, "extract", bank, "--position", "5", "-o", out("one-ours.syx")],
             ["dd", f"if={bank}", f"of={out('one-theirs.syx')}", f"bs={RECORD}", "skip=4", "count=1",
              "status=none"], None, remove(out("one-ours.syx"), out("one-theirs.syx"))),
            ("list", "cat", [cli, "list", bank], ["cat", bank], None, None),
            ("info", "cat", [cli, "info", bank], ["cat", bank], None, None),
            ("split", "split -b 291", [cli, "split", bank, "-d", split_ours],
             ["split", "-b", str(RECORD), bank, os.path.join(split_theirs, "x")], None,
             lambda: (empty_folder(split_ours), empty_folder(split_theirs))),
            ("create", "cat", [cli, "create", *programs, "--bank", "A", "-o", out("created-ours.syx")],
             ["cat", *programs], out("created-theirs.syx"), remove(out("created-ours.syx"))),
        ]

    def run_pair(self, ours, theirs, stdout_path, before, runs):
        return compare(runs, lambda: measure(ours, None, before), lambda: measure(theirs, stdout_path, before))

    def commands(self):
        runs = self.args.runs
        static_cli, nosync_cli = self.args.static_cli, self.args.nosync_cli
        shipped = self.single_file_commands(self.args.cli)
        static = {row[0]: row for row in self.single_file_commands(static_cli)} if static_cli else {}
        nosync = {row[0]: row for row in self.single_file_commands(nosync_cli)} if nosync_cli else {}
        for name, counterpart, ours, theirs, stdout_path, before in shipped:
            mine, other = self.run_pair(ours, theirs, stdout_path, before, runs)
            row = self.row(f"`{name}`", f"`{counterpart}`", mine, other)
            if name in static:
                s_mine, s_other = self.run_pair(static[name][2], theirs, stdout_path, before, runs)
                row["static"] = ratio(median(s_mine, "cpu"), median(s_other, "cpu"))
            if name in nosync:
                n_mine, n_other = self.run_pair(nosync[name][2], theirs, stdout_path, before, runs)
                row["nosync"] = ratio(median(n_mine, "cpu"), median(n_other, "cpu"))
                row["nosync wall"] = milliseconds(median(n_mine, "wall"))
            self.rows.append(row)

    def many_files(self, count, runs):
        folder = os.path.join(self.work, f"many-{count}")
        os.makedirs(folder)
        with open(self.bank, "rb") as f:
            data = f.read()
        files = []
        for i in range(count):
            path = os.path.join(folder, f"bank-{i:05}.syx")
            with open(path, "wb") as f:
                f.write(data)
            files.append(path)
        mine, other = self.run_pair([self.args.cli, "info", "--json", *files], ["cat", *files], None, None, runs)
        self.rows.append(self.row(f"`info --json`, {count:,} banks", "`cat`", mine, other))
        shutil.rmtree(folder)

    def library(self, count, runs):
        """Indexing count banks of distinct sounds, and one name search over
        them, against info --json over the same files."""
        folder = os.path.join(self.work, "library-banks")
        os.makedirs(folder)
        with open(self.bank, "rb") as f:
            data = f.read()
        files = []
        for i in range(count):
            varied = bytearray(data)
            for k in range(len(data) // RECORD):
                varied[k * RECORD + 20] = (i * 7 + k) % 128
            path = os.path.join(folder, f"bank-{i:05}.syx")
            with open(path, "wb") as f:
                f.write(varied)
            files.append(path)
        database = os.path.join(self.work, "library.sqlite3")
        fresh = lambda: [os.remove(database + end) for end in ("", "-wal", "-shm") if os.path.exists(database + end)]
        cli = self.args.cli
        mine, other = compare(runs, lambda: measure([cli, "library", "--library", database, "add", folder], None, fresh),
                              lambda: measure([cli, "info", "--json", *files]))
        programs = count * (len(data) // RECORD)
        self.rows.append(self.row(f"`library add`, {count:,} banks ({programs:,} programs)", "`info --json` over them",
                                  mine, other))
        measure([cli, "library", "--library", database, "add", folder])
        name = bytes(data[p] for p in NAME_AT).decode("latin-1").strip()
        searches = [measure([cli, "library", "--library", database, "find", name]) for _ in range(runs)]
        self.rows.append({"command": f"`library find \"{name}\"` over them", "vs": "(target: 50 ms)",
                          "ours": milliseconds(median(searches, "cpu")), "theirs": "", "ratio": "",
                          "wall": milliseconds(median(searches, "wall")),
                          "peak": f"{median(searches, 'peak_kib') / 1024:.1f} /"})
        shutil.rmtree(folder)

    def window(self, runs):
        clock = self.args.time_to_map

        def mapped(program):
            result = subprocess.run([clock, program], capture_output=True, text=True, check=True)
            micro, peak = result.stdout.split()
            return Run(int(micro) / 1e6, int(micro) / 1e6, int(peak))

        mine, other = compare(runs, lambda: mapped(self.args.window), lambda: mapped(self.args.plain_window))
        row = self.row("window mapped", "plain Qt window, same menu and tabs", mine, other, field="wall")
        self.rows.append(row)

    def row(self, name, counterpart, mine, other, field="cpu"):
        a, b = median(mine, field), median(other, field)
        return {
            "command": name, "vs": counterpart,
            "ours": milliseconds(a), "theirs": milliseconds(b), "ratio": ratio(a, b),
            "wall": milliseconds(median(mine, "wall")),
            "peak": f"{median(mine, 'peak_kib') / 1024:.1f} / {median(other, 'peak_kib') / 1024:.1f}",
        }

    def print_table(self):
        print(f"{datetime.date.today().isoformat()}, {platform.machine()}, {os.cpu_count()} cores, "
              f"{platform.system()} {platform.release().split('-')[0]}; {self.bank_origin}; "
              f"medians of {self.args.runs} interleaved runs (window: {self.args.window_runs}).")
        print()
        print("| command | vs | ms ours | ms theirs | ratio | ratio, static runtime | ratio without fsync"
              " | wall ms | wall ms without fsync | peak MiB ours / theirs |")
        print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
        for r in self.rows:
            print(f"| {r['command']} | {r['vs']} | {r['ours']} | {r['theirs']} | {r['ratio']} | "
                  f"{r.get('static', '')} | {r.get('nosync', '')} | {r['wall']} | {r.get('nosync wall', '')} | "
                  f"{r['peak']} |")
        print()
        print("ms: CPU time (user + system), except the window's: wall time until its window is mapped.")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--static-cli")
    parser.add_argument("--nosync-cli")
    parser.add_argument("--window")
    parser.add_argument("--plain-window")
    parser.add_argument("--time-to-map")
    parser.add_argument("--run-measured", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--sample", default="")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--window-runs", type=int, default=15)
    parser.add_argument("--many", type=int, nargs="*", default=[1000, 10000])
    parser.add_argument("--library-banks", type=int, default=1000)
    parser.add_argument("--quick", action="store_true", help="5 runs, 1,000 files: to try the script")
    args = parser.parse_args()
    if args.quick:
        args.runs, args.window_runs, args.many, args.library_banks = 5, 3, [1000], 100
    global RUN_MEASURED
    RUN_MEASURED = os.path.abspath(args.run_measured)
    bench = Bench(args)
    bench.commands()
    for count in args.many:
        bench.many_files(count, max(3, args.runs // 6))
    if args.library_banks:
        bench.library(args.library_banks, max(3, args.runs // 6))
    if args.window and args.plain_window and args.time_to_map and os.environ.get("DISPLAY"):
        bench.window(args.window_runs)
    bench.print_table()
    shutil.rmtree(bench.work, ignore_errors=True)


if __name__ == "__main__":
    main()
