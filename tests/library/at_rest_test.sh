#!/usr/bin/env bash
# The library rests in rollback-journal mode, with no -wal or -shm beside it,
# after every command that writes it: one stopped by a signal in the middle
# of its change (which is then rolled back whole), and one refused.
#   at_rest_test.sh ORBELUNE_CLI
set -uo pipefail
cli=$1
fail() { echo "library at rest: $*"; exit 1; }
work=$(mktemp -d)
running=
trap '[[ -n $running ]] && kill -KILL "$running" 2>/dev/null; wait; rm -rf "$work"' EXIT
mkdir "$work/sounds" "$work/many"
banks=$(dirname "$0")/make_banks.py
python3 "$banks" "$work/sounds" Pad 0 1 4
# 64,000 programs: an add whose writing lasts long enough to be stopped in it.
python3 "$banks" "$work/many" Many 0 499
python3 - "$work/marks.json" <<'PY'
import json, sys
marks = [{"sound": f"{i * 2654435761 + 17:016x}", "favourite": True, "hidden": False, "tags": ["kept"], "note": ""}
         for i in range(100000)]
json.dump({"orbelune_marks": 1, "marks": marks}, open(sys.argv[1], "w"))
PY
library=$work/library.sqlite3
# The copies of the marks and sets are kept beside it on purpose.
beside() { find "$work" -maxdepth 1 -name 'library.sqlite3?*' ! -name library.sqlite3.marks -printf '%f '; }
# Byte 18 of an SQLite file: 1 in rollback-journal mode, 2 in WAL mode.
journal_mode() { od -An -tu1 -j18 -N1 "$library" | tr -d ' '; }
at_rest() {
    [[ -z $(beside) ]] || fail "$1 left $(beside)beside the library"
    [[ $(journal_mode) == 1 ]] || fail "$1 left the library in WAL mode"
}
programs() { "$cli" library --library "$library" stats | sed -n 's/^programs: *//p'; }
fresh() {
    rm -f "$library" "$library"-*
    "$cli" library --library "$library" add "$work/sounds" >/dev/null || fail "the first add failed"
}

cases=0
stopped=0
# A signal once the change is being written (its -wal is there): the command
# says it was interrupted and ends by the signal, or, come after the commit,
# has done the whole change; either way the library is whole and at rest.
for signal_command in INT:add TERM:add HUP:add INT:import TERM:import; do
    signal=${signal_command%%:*} command=${signal_command##*:}
    fresh
    if [[ $command == add ]]; then
        "$cli" library --library "$library" add "$work/many" >/dev/null 2>"$work/said" &
    else
        "$cli" library --library "$library" marks --import "$work/marks.json" >/dev/null 2>"$work/said" &
    fi
    running=$!
    while [[ ! -e $library-wal ]] && kill -0 "$running" 2>/dev/null; do :; done
    kill -"$signal" "$running" 2>/dev/null
    wait "$running"
    status=$?
    running=
    at_rest "$signal during $command"
    if ((status == 128 + $(kill -l "$signal"))); then
        if grep -q "interrupted: the library was left as it was" "$work/said"; then stopped=$((stopped + 1)); fi
    elif ((status != 0)); then
        fail "$signal during $command ended with $status: $(cat "$work/said")"
    fi
    if [[ $command == add ]]; then
        count=$(programs)
        [[ $count == 8 || $count == 64008 ]] || fail "$signal during add left $count programs"
    else
        marked=$("$cli" library --library "$library" tags | grep -c kept)
        "$cli" library --library "$library" --json tags | grep -q '"sounds": 100000' || ((marked == 0)) ||
            fail "$signal during marks --import left some of the marks"
    fi
    cases=$((cases + 1))
done
((stopped > 0)) || fail "no signal stopped a change in the middle"

# Refused: nothing is changed, and nothing is left beside.
fresh
"$cli" library --library "$library" set Gig --add "$work/sounds/bank000.syx:1" >/dev/null || fail "set --add failed"
echo "not JSON" >"$work/bad.json"
refused() {
    local out
    if out=$("$cli" library --library "$library" "$@" 2>&1); then fail "'library $*' succeeded: $out"; fi
    at_rest "the refused 'library $*'"
    cases=$((cases + 1))
}
refused add "$work/sounds" "$work/nothing-here"
refused set Gig --remove 9
refused set Gig --move 1:9
refused set None --delete
refused marks --import "$work/bad.json"
refused mark "$work/nothing.syx" --favourite
echo "library at rest: $cases cases passed, $stopped changes stopped in the middle"
