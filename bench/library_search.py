#!/usr/bin/env python3
"""The library at 64,000 programs: a name search and an add, each beside its
floor measured in the same run.

`library find TEXT` is timed against `orbelune-cli --version`, the start of
a command that does nothing, runs of the two interleaved. `library add` of
the banks is timed against SQLite's own import of the rows that add wrote
(every table and index of the library, the names' index included, made
empty from the library's own schema) in one transaction, with the same
journal and the same synchronous setting. `library --json find` of every
program, each row with its sound's marks (one sound in a hundred marked
first, through `library marks --import`), is timed against the same listing
as text, interleaved; and the first row of `library find --category` is
timed against the whole listing. Prints a Markdown table. A benchmark, not a
test: nothing here fails on a ratio.
"""
import argparse
import datetime
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import bench  # noqa: E402


def make_banks(folder, data, count):
    """count banks of distinct sounds and the sample's names."""
    bench.empty_folder(folder)
    for i in range(count):
        varied = bytearray(data)
        for k in range(len(data) // bench.RECORD):
            varied[k * bench.RECORD + 20] = (i * 7 + k) % 128
            varied[k * bench.RECORD + 21] = (i // 128) % 128
        with open(os.path.join(folder, f"bank-{i:05}.syx"), "wb") as f:
            f.write(varied)


def rows_of(database):
    """The schema and every row of the library, as add left them."""
    db = sqlite3.connect(database)
    schema = [sql for (name, sql) in db.execute(
        "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL AND type IN ('table', 'index') "
        "ORDER BY type = 'index', rowid") if not name.startswith("program_names_")]
    tables = {name: db.execute(f"SELECT * FROM {name}").fetchall()
              for name in ("files", "programs", "packed_sounds")}
    names = db.execute("SELECT file_id << 32 | position, name FROM programs").fetchall()
    db.close()
    return schema, tables, names


def sqlite_import(database, schema, tables, names):
    """The same rows into the same, empty tables and indexes; wall seconds."""
    for end in ("", "-wal", "-shm"):
        if os.path.exists(database + end):
            os.remove(database + end)
    start = time.perf_counter()
    db = sqlite3.connect(database, isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA synchronous=NORMAL")
    for sql in schema:
        db.execute(sql)
    db.execute("BEGIN")
    for name, rows in tables.items():
        if rows:
            marks = ", ".join("?" * len(rows[0]))
            db.executemany(f"INSERT INTO {name} VALUES({marks})", rows)
    db.executemany("INSERT INTO program_names(rowid, name) VALUES(?, ?)", names)
    db.execute("COMMIT")
    db.close()
    return time.perf_counter() - start


def mark_every_hundredth(cli, database, work):
    """A favourite, a tag and a note on one sound in a hundred, as a user's
    marks file brings them in."""
    listed = subprocess.run([cli, "library", "--library", database, "--json", "find", ""],
                            capture_output=True, text=True, check=True)
    sounds = [row["sound"] for row in json.loads(listed.stdout)][::100]
    marks = os.path.join(work, "marks.json")
    with open(marks, "w") as f:
        json.dump({"orbelune_marks": 1, "marks": [
            {"sound": sound, "favourite": True, "hidden": False, "tags": ["Warm"], "note": "for the gig"}
            for sound in sounds]}, f)
    subprocess.run([cli, "-q", "library", "--library", database, "marks", "--import", marks], check=True)
    return len(sounds)


def first_line_seconds(command):
    """Wall seconds until the command's first line, and until its end."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    process.stdout.readline()
    first = time.perf_counter() - start
    process.stdout.read()
    process.wait()
    return first, time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--run-measured", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--banks", type=int, default=500)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    bench.RUN_MEASURED = args.run_measured
    if os.path.isfile(args.sample):
        with open(args.sample, "rb") as f:
            data = f.read()
    else:
        data = bench.generated_bank()
    work = os.path.abspath(args.work)
    bench.empty_folder(work)
    folder = os.path.join(work, "banks")
    make_banks(folder, data, args.banks)
    programs = args.banks * (len(data) // bench.RECORD)
    database = os.path.join(work, "library.sqlite3")
    baseline = os.path.join(work, "import.sqlite3")
    fresh = bench.remove(database, database + "-wal", database + "-shm")

    adds, imports = [], []
    for _ in range(max(3, args.runs // 3)):
        adds.append(bench.measure([args.cli, "library", "--library", database, "add", folder], None, fresh))
        schema, tables, names = rows_of(database)
        imports.append(sqlite_import(baseline, schema, tables, names))
    add_wall = bench.median(adds, "wall")
    import_wall = sorted(imports)[len(imports) // 2]

    name = bytes(data[p] for p in bench.NAME_AT).decode("latin-1").strip()
    finds, starts = bench.compare(
        args.runs, lambda: bench.measure([args.cli, "library", "--library", database, "find", name]),
        lambda: bench.measure([args.cli, "--version"]))
    nothing = [bench.measure([args.cli, "library", "--library", database, "find", "no such name"])
               for _ in range(args.runs)]
    start_cpu = bench.median(starts, "cpu")
    start_wall = bench.median(starts, "wall")

    marked = mark_every_hundredth(args.cli, database, work)
    listing = [args.cli, "library", "--library", database, "find", ""]
    as_json, as_text = bench.compare(
        args.runs, lambda: bench.measure([*listing[:4], "--json", *listing[4:]]), lambda: bench.measure(listing))
    category = [args.cli, "library", "--library", database, "find", "--category", "Pad"]
    firsts = sorted(first_line_seconds(category) for _ in range(args.runs))
    first, whole = firsts[len(firsts) // 2]

    print(f"The library at {programs:,} programs ({datetime.date.today()}, {os.cpu_count()} cores)")
    print()
    print("| what | wall ms | CPU ms | floor | floor wall ms | floor CPU ms | ratio (wall) | ratio (CPU) | target |")
    print("|---|---:|---:|---|---:|---:|---:|---:|---:|")
    for label, runs in ((f'`library find "{name}"`', finds), ('`library find "no such name"`', nothing)):
        print(f"| {label} | {bench.milliseconds(bench.median(runs, 'wall'))} | "
              f"{bench.milliseconds(bench.median(runs, 'cpu'))} | `--version` | {bench.milliseconds(start_wall)} | "
              f"{bench.milliseconds(start_cpu)} | {bench.ratio(bench.median(runs, 'wall'), start_wall)} | "
              f"{bench.ratio(bench.median(runs, 'cpu'), start_cpu)} | 3 |")
    print(f"| `library add` of {args.banks:,} banks | {bench.milliseconds(add_wall)} | "
          f"{bench.milliseconds(bench.median(adds, 'cpu'))} | SQLite's import of its rows | "
          f"{bench.milliseconds(import_wall)} | | {bench.ratio(add_wall, import_wall)} | | 1.5 |")
    print(f"| `library --json find \"\"`, {programs:,} rows and their marks ({marked:,} sounds marked) | "
          f"{bench.milliseconds(bench.median(as_json, 'wall'))} | {bench.milliseconds(bench.median(as_json, 'cpu'))} | "
          f"the same as text | {bench.milliseconds(bench.median(as_text, 'wall'))} | "
          f"{bench.milliseconds(bench.median(as_text, 'cpu'))} | "
          f"{bench.ratio(bench.median(as_json, 'wall'), bench.median(as_text, 'wall'))} | "
          f"{bench.ratio(bench.median(as_json, 'cpu'), bench.median(as_text, 'cpu'))} | 1.5 |")
    print(f"| first row of `library find --category Pad` | {bench.milliseconds(first)} | | the whole listing | "
          f"{bench.milliseconds(whole)} | | {bench.ratio(first, whole)} | | |")
    print()
    print(f"Peak memory: `library find \"\"` {bench.median(as_text, 'peak_kib') / 1024:.1f} MiB as text, "
          f"{bench.median(as_json, 'peak_kib') / 1024:.1f} MiB as JSON.")
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
