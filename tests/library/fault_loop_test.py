#!/usr/bin/env python3
"""The library's commands on a disk that fails: each command is run once for
every write, sync, rename and open it makes, with that one failing (and once
more with every write from the Nth on failing, as a full disk does), through
the preload library fault_shim.c. After each run the library opens, SQLite
finds it whole, and it holds the change whole or not at all; a command that
did not make its change said so, with an exit status and words on standard
error. Then power cuts: at every write of a change, and right after it was
said done, the library's files are copied as the disk would hold them (every
write since its file's last sync undone), and the copy must hold the mark
made before, whole, and the change whole or not at all.

Usage: fault_loop_test.py ORBELUNE_CLI FAULT_SHIM loop|power
"""
import collections
import concurrent.futures
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

cli, shim, mode = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
banks = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_banks.py")
work = os.path.realpath(tempfile.mkdtemp(prefix="orbelune-faults-"))
failures = []

# What the loop finds that is known and being mended: counted and said, not
# failed on; a kind listed here and no longer found is said too, so that its
# line is taken out once the mend is in.
expected_until_mended = {}

# Runs side by side.
WORKERS = 8
# Seconds after which a command is taken to hang.
HANG = 30

FAULTS = [
    # (kind, the shim's FAULT_FAIL suffix, errno)
    ("write", "", "EIO"),
    ("write", "+", "ENOSPC"),
    ("sync", "", "EIO"),
    ("rename", "", "EIO"),
    ("open", "", "EMFILE"),
]


def path(*parts):
    return os.path.join(work, *parts)


def run(args, env=None, library=None):
    """The command as a user runs it; one that hangs is a fault of its own,
    said as a signal's end."""
    library = library or path("library", "library.sqlite3")
    command = [cli, "library", "--library", library, *args]
    try:
        return subprocess.run(command, capture_output=True, text=True, env={**os.environ, **(env or {})}, cwd=work,
                              timeout=HANG)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(command, -signal.SIGALRM, "", f"did not end within {HANG} s")


def run_clean(args, library=None):
    done = run(args, library=library)
    if done.returncode != 0:
        raise SystemExit(f"faults: 'library {' '.join(args)}' failed without a fault: {done.stderr}")
    return done


def with_shim(env):
    return {"LD_PRELOAD": shim, **env}


def counts_of(args, library_folder, env=None):
    """How many writes, syncs, renames and opens the command makes."""
    counts = path("counts")
    done = run(args, with_shim({"FAULT_COUNTS": counts, **(env or {})}), os.path.join(library_folder, "library.sqlite3"))
    if done.returncode != 0:
        raise SystemExit(f"faults: 'library {' '.join(args)}' failed under the shim alone: {done.stderr}")
    with open(counts) as text:
        return {name: int(n) for name, n in (line.split() for line in text)}


def copy_library(start, to):
    shutil.rmtree(to, ignore_errors=True)
    shutil.copytree(start, to)


# What the library holds, row by row, without its own numbering of files: a
# change whole, one not made and a half one differ here.
def contents(library):
    db = sqlite3.connect(f"file:{library}?mode=ro", uri=True)
    try:
        tables = {name for (name,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        found = {
            "version": db.execute("PRAGMA user_version").fetchone()[0],
            "schema": sorted(db.execute("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                                        "AND name NOT LIKE 'program_names_%'")),
        }
        columns = [c[1] for c in db.execute("PRAGMA table_info(programs)") if c[1] != "file_id"]
        queries = {
            "files": "SELECT path, size, mtime, kind FROM files",
            "programs": "SELECT f.path, " + ", ".join("p." + c for c in columns) +
                        " FROM programs p JOIN files f ON f.id = p.file_id",
            "packed_sounds": "SELECT f.path, s.sounds FROM packed_sounds s JOIN files f ON f.id = s.file_id",
            "program_names": "SELECT f.path, n.rowid & 4294967295, n.name FROM program_names n "
                             "JOIN files f ON f.id = n.rowid >> 32",
            "marks": "SELECT * FROM marks",
            "tags": "SELECT * FROM tags",
            "tag_names": "SELECT * FROM tag_names",
            "sets": "SELECT s.name, t.position, t.sound, t.name FROM sets s LEFT JOIN set_sounds t ON t.set_id = s.id",
        }
        for table, query in queries.items():
            if table in tables:
                found[table] = sorted(db.execute(query), key=repr)
        # Rows of the index of names no program has, or programs not in it.
        if "program_names" in tables:
            found["unindexed"] = db.execute("SELECT (SELECT count(*) FROM programs) - "
                                            "(SELECT count(*) FROM program_names)").fetchone()[0]
        return found
    finally:
        db.close()


def whole(library):
    """None if SQLite finds the library whole, else what it says."""
    try:
        # A writer's open, as the next command that writes: it rolls a hot
        # journal back first.
        db = sqlite3.connect(library)
        try:
            said = [row[0] for row in db.execute("PRAGMA integrity_check")]
        finally:
            db.close()
    except sqlite3.Error as error:
        return str(error)
    return None if said == ["ok"] else "; ".join(said)


def a_search_opens(library):
    done = run(["stats"], library=library)
    return done.returncode == 0, done.stderr.strip()


# The fixture: a bank of two programs in the library, one of them marked and
# in a set; two banks of two more to add; a file of marks to import.
def make_fixture():
    os.makedirs(path("sounds"))
    os.makedirs(path("more"))
    os.makedirs(path("library"))
    subprocess.run([sys.executable, banks, path("sounds"), "Base", "0", "0", "3"], check=True)
    subprocess.run([sys.executable, banks, path("more"), "More", "1", "2", "2"], check=True)
    run_clean(["add", "sounds"])
    run_clean(["mark", "sounds/bank000.syx:1", "--favourite", "--tag", "keep", "--note", "made before"])
    run_clean(["set", "gig", "--add", "sounds/bank000.syx:1"])
    sounds = [row["sound"] for row in json.loads(run_clean(["find", "", "--json"]).stdout)]
    with open(path("marks.json"), "w") as marks:
        json.dump({"orbelune_marks": 1, "marks": [
            {"sound": sounds[0], "favourite": False, "hidden": True, "tags": ["imported"], "note": "from a file"},
            {"sound": sounds[1], "favourite": True, "hidden": False, "tags": ["imported", "bright"], "note": "new"},
        ]}, marks)
    shutil.copytree(path("library"), path("start-current"))
    # A library of the first version, as the earliest Orbelune left it: files
    # and programs, without what each later version added.
    shutil.copytree(path("library"), path("start-first"))
    db = sqlite3.connect(path("start-first", "library.sqlite3"))
    db.executescript(
        "DROP TABLE program_names; DROP INDEX programs_by_name; DROP TABLE marks; DROP TABLE tags; "
        "DROP TABLE tag_names; DROP TABLE sets; DROP TABLE set_sounds; DROP TABLE packed_sounds; "
        "DROP INDEX programs_by_category; ALTER TABLE programs DROP COLUMN category; "
        "ALTER TABLE programs DROP COLUMN data; PRAGMA user_version = 1; PRAGMA journal_mode = DELETE; VACUUM;")
    db.close()
    # And of the fourth, which lacks only the index of names.
    shutil.copytree(path("library"), path("start-fourth"))
    db = sqlite3.connect(path("start-fourth", "library.sqlite3"))
    db.executescript("DROP TABLE program_names; DROP INDEX programs_by_name; PRAGMA user_version = 4;")
    db.close()
    # A library whose index of names has lost a program, for a repair to mend.
    shutil.copytree(path("library"), path("start-unindexed"))
    db = sqlite3.connect(path("start-unindexed", "library.sqlite3"))
    db.executescript("DELETE FROM program_names WHERE rowid = (SELECT max(rowid) FROM program_names);")
    db.close()


# Each command the loop fails: its name, the library it starts from, what it
# runs, and the other states in which the library holds a change whole, each
# made by commands run without a fault from the same start: an upgrade made
# and the mark not yet; one file of an add indexed and not the other, which
# an add says on standard error ("not indexed") and ends with 0, as it does
# for any file it refuses. An upgrade reads the files again: what it could
# not read, the next add reads, so its library is compared after an add.
Case = collections.namedtuple("Case", "name start args partly said_in_part then", defaults=([], None, None))
COMMANDS = [
    Case("add", "start-current", ["add", "more"], [[["add", "more/bank001.syx"]], [["add", "more/bank002.syx"]]],
         said_in_part="not indexed"),
    Case("mark", "start-current", ["mark", "sounds/bank000.syx:2", "--favourite", "--hide", "--tag", "live",
                                   "--tag", "warm", "--note", "kept whole"]),
    Case("set --add", "start-current", ["set", "gig", "--add", "sounds/bank000.syx:2", "sounds/bank000.syx:1"]),
    Case("set --add of a new set", "start-current", ["set", "encore", "--add", "sounds/bank000.syx:2"]),
    Case("marks --import", "start-current", ["marks", "--import", "marks.json"]),
    Case("an upgrade from the first version, then a mark", "start-first",
         ["mark", "sounds/bank000.syx:2", "--favourite", "--note", "after the upgrade"], [[["stats"]]],
         then=["add", "sounds"]),
    Case("an upgrade from the fourth version, then a mark", "start-fourth",
         ["mark", "sounds/bank000.syx:2", "--favourite", "--note", "after the upgrade"], [[["stats"]]]),
    Case("check --repair", "start-unindexed", ["check", "--repair"]),
]


def states_of(case, scratch):
    """The library's contents before the command, after each other way it
    may be left whole, and after the command, each run without a fault."""
    library = os.path.join(scratch, "library.sqlite3")

    def after(commands):
        copy_library(path(case.start), scratch)
        for command in commands:
            run_clean(command, library)
        if case.then:
            run_clean(case.then, library)
        return contents(library)

    return after([]), [after(commands) for commands in case.partly], after([case.args])


def which_state(found, before, between, after):
    if found == after:
        return "whole"
    if found == before:
        return "absent"
    if found in between:
        return "in part, each part whole"
    return "half"


def one_run(case, kind, onward, error, n, folder):
    """The command with one fault in a folder of its own, and what it left."""
    try:
        return what_one_run_left(case, kind, onward, error, n, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def what_one_run_left(case, kind, onward, error, n, folder):
    """The command's outcome, whether a search opened the library after it
    and what it said, what SQLite found wrong with the library, and what the
    library holds; None where the fault was not reached."""
    copy_library(path(case.start), folder)
    library = os.path.join(folder, "library.sqlite3")
    counts = folder + ".counts"
    began = time.monotonic()
    done = run(case.args, with_shim({"FAULT_FAIL": f"{kind}:{n}{onward}", "FAULT_ERRNO": error,
                                     "FAULT_COUNTS": counts}), library)
    seconds = time.monotonic() - began
    with open(counts) as text:
        if {k: int(v) for k, v in (line.split() for line in text)}.get(kind, 0) < n:
            return None
    wal = os.path.exists(library + "-wal")
    opens, said = a_search_opens(library)
    damage = whole(library)
    left = Left(done, wal, opens, said, damage, None, seconds)
    if damage:
        return left._replace(damage=f"the library is damaged: {damage}")
    if case.then:
        then = run(case.then, library=library)
        if then.returncode != 0:
            return left._replace(damage=f"'library {' '.join(case.then)}' then failed: {then.stderr.strip()}")
    return left._replace(found=contents(library))


Left = collections.namedtuple("Left", "done wal opens said damage found seconds")


def loop():
    tally = collections.Counter()
    failed = collections.Counter()
    findings = collections.Counter()
    spent = collections.Counter()
    runs = 0
    started = time.monotonic()
    for case in COMMANDS:
        before, between, after = states_of(case, path("scratch"))
        if after == before:
            failures.append(f"{case.name}: the command changes nothing: the loop would find nothing")
            continue
        copy_library(path(case.start), path("scratch"))
        counts = counts_of(case.args, path("scratch"))
        jobs = [(kind, onward, error, n) for kind, onward, error in FAULTS for n in range(1, counts[kind] + 1)]
        said_a_failure = 0
        # Most of a run under a failing disk is the library waiting before it
        # asks again: runs side by side take little more than one.
        with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
            results = list(pool.map(lambda job: one_run(case, *job[1], path(f"run-{job[0]}")),
                                    enumerate(jobs)))
        for (kind, onward, error, n), result in zip(jobs, results):
            runs += 1
            if result is None:
                tally["the fault was not reached"] += 1
                continue
            done, wal, opens, said, damage, found, seconds = result
            spent[f"{case.name}, {kind}{onward}"] += seconds
            failed[kind] += 1
            where = f"{case.name}, {kind} {n}{onward} failed with {error}"
            status = done.returncode
            stderr = done.stderr.strip()
            if damage:
                findings["a damaged library"] += 1
                failures.append(f"{where}: {damage}")
                continue
            state = which_state(found, before, between, after)
            said_in_part = case.said_in_part and case.said_in_part in stderr
            if status < 0:
                findings["a crash"] += 1
                failures.append(f"{where}: ended by signal {-status}: {stderr}")
            elif status == 0 and state != "whole" and not (said_in_part and state != "half"):
                findings["a success said for a failure"] += 1
                failures.append(f"{where}: said done, and the change is {state}: {done.stdout.strip()}")
            elif status != 0 and not stderr:
                findings["a failure not said"] += 1
                failures.append(f"{where}: exit status {status} and nothing on standard error")
            elif state == "half":
                findings["a change half made"] += 1
                failures.append(f"{where}: the change is half made")
            else:
                tally[("done" if status == 0 else "failed") + ", the change " + state] += 1
                said_a_failure += status != 0 or state != "whole"
            if not opens:
                findings["a search refused the library"] += 1
                if "a search refused the library" not in expected_until_mended:
                    failures.append(f"{where}: a search then said: {said}")
            tally["left in WAL mode"] += wal
            tally[f"left in WAL mode, {kind}{onward}"] += wal
        # The shim did fail something: a loop that failed nothing proves nothing.
        if said_a_failure == 0:
            failures.append(f"{case.name}: no fault made the command fail")
    seconds = time.monotonic() - started
    print(f"faults: {runs} runs in {seconds:.1f} s")
    print("faults: failed " + ", ".join(f"{failed[kind]} {kind}s" for kind in ("write", "sync", "rename", "open")))
    for outcome, n in sorted(tally.items()):
        print(f"faults: {outcome}: {n}")
    for finding in ("a damaged library", "a success said for a failure", "a failure not said", "a change half made",
                    "a crash"):
        print(f"faults: {finding}: {findings[finding]}")
    say_expected("faults", findings)
    for what, seconds in spent.most_common(3):
        print(f"faults: the runs of {what}: {seconds:.1f} s")


def say_expected(test, findings):
    for finding, mended_by in expected_until_mended.items():
        if findings[finding]:
            print(f"{test}: {finding}: {findings[finding]} (expected until {mended_by})")
        else:
            print(f"{test}: {finding}: none; the line that expects it can go")


# The power cut: a mark said done, then another change cut at each of its
# writes, and right after it was said done.
# The upgrade starts from a library of the first version, without the mark.
POWER_CUTS = [
    Case("mark", "marked", ["mark", "sounds/bank000.syx:1", "--untag", "keep", "--tag", "moved", "--note", "second"]),
    Case("set --add", "marked", ["set", "gig", "--add", "sounds/bank000.syx:2"]),
    Case("marks --import", "marked", ["marks", "--import", "marks.json"]),
    Case("add", "marked", ["add", "more"]),
    Case("an upgrade from the first version, then a mark", "start-first",
         ["mark", "sounds/bank000.syx:2", "--favourite", "--note", "after the upgrade"], [[["stats"]]]),
]
# On a sound no change after it touches.
COMMITTED = ["mark", "sounds/bank000.syx:3", "--favourite", "--tag", "committed", "--note", "said done"]


def committed_mark(library):
    db = sqlite3.connect(f"file:{library}?mode=ro", uri=True)
    try:
        return db.execute("SELECT m.favourite, m.note, group_concat(t.folded) FROM marks m "
                          "JOIN tags t ON t.sound = m.sound WHERE m.note = 'said done' GROUP BY m.sound").fetchall()
    finally:
        db.close()


def power():
    started = time.monotonic()
    watched = {"FAULT_WATCH": path("run", "library.sqlite3"), "FAULT_UNSYNCED": path("unsynced")}
    cuts = collections.Counter()
    findings = collections.Counter()
    # Every write the mark makes, as the disk holds it: the last one's page
    # cache goes on into the next command.
    copy_library(path("start-current"), path("run"))
    if os.path.exists(path("unsynced")):
        os.remove(path("unsynced"))
    done = run(COMMITTED, with_shim(watched), path("run", "library.sqlite3"))
    if done.returncode != 0:
        raise SystemExit(f"power cut: the mark failed: {done.stderr}")
    shutil.copytree(path("run"), path("marked"))
    shutil.copy(path("unsynced"), path("marked-unsynced"))
    for case in POWER_CUTS:
        name, args = case.name, case.args
        before, between, after = states_of(case, path("scratch"))
        marked = case.start == "marked"

        def start():
            copy_library(path(case.start), path("run"))
            if marked:
                shutil.copy(path("marked-unsynced"), path("unsynced"))
            elif os.path.exists(path("unsynced")):
                os.remove(path("unsynced"))

        start()
        writes = counts_of(args, path("run"), watched)["watched"]
        if writes == 0:
            failures.append(f"power cut, {name}: no write to the library was seen")
        for cut in [*range(1, writes + 1), "end"]:
            start()
            copy = path("cut")
            shutil.rmtree(copy, ignore_errors=True)
            os.makedirs(copy)
            done = run(args, with_shim({**watched, "FAULT_CUT": str(cut), "FAULT_CUT_COPY": copy}),
                       path("run", "library.sqlite3"))
            where = f"power cut, {name}, at write {cut}"
            if cut != "end" and done.returncode != -signal.SIGKILL:
                failures.append(f"{where}: the command was not cut (exit status {done.returncode})")
                continue
            if cut == "end" and done.returncode != 0:
                failures.append(f"{where}: the command failed: {done.stderr.strip()}")
                continue
            cuts["end" if cut == "end" else "write"] += 1
            library = os.path.join(copy, "library.sqlite3")
            opens, said = a_search_opens(library)
            damage = whole(library)
            if damage:
                findings["a damaged library"] += 1
                failures.append(f"{where}: the library is damaged: {damage}")
                continue
            if marked and committed_mark(library) != [(1, "said done", "committed")]:
                findings["a mark said done lost"] += 1
                failures.append(f"{where}: the mark said done is not whole: {committed_mark(library)}")
            state = which_state(contents(library), before, between, after)
            if state == "half" or (cut == "end" and state != "whole"):
                findings["a change half made or lost"] += 1
                failures.append(f"{where}: the change is {state}")
            else:
                cuts["the change " + state] += 1
            if not opens:
                findings["a search refused the library"] += 1
                if "a search refused the library" not in expected_until_mended:
                    failures.append(f"{where}: a search then said: {said}")
    print(f"power cut: {cuts['write']} cuts at a write and {cuts['end']} right after done, "
          f"in {time.monotonic() - started:.1f} s")
    for outcome in ("the change whole", "the change absent", "the change in part, each part whole"):
        print(f"power cut: {outcome}: {cuts[outcome]}")
    for finding in ("a damaged library", "a mark said done lost", "a change half made or lost"):
        print(f"power cut: {finding}: {findings[finding]}")
    say_expected("power cut", findings)


try:
    make_fixture()
    loop() if mode == "loop" else power()
finally:
    shutil.rmtree(work, ignore_errors=True)
for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
