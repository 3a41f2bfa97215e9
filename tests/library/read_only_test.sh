#!/usr/bin/env bash
# A library that the user may not write is searched all the same, and a
# search leaves no file beside it: as another user than the library's owner,
# on a read-only mount, and while the owner adds to it. A change a crash cut
# short is undone by the owner's search, and said to another user's.
#   read_only_test.sh ORBELUNE_CLI
# Needs root, to search as nobody; without it, says so and is skipped (77).
set -uo pipefail
cli=$1
fail() { echo "read-only library: $*"; exit 1; }
if ((EUID != 0)); then
    echo "read-only library: skipped: run as root, to search as the user nobody"
    exit 77
fi
command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"

work=$(mktemp -d)
adding=
trap '[[ -n $adding ]] && kill "$adding" 2>/dev/null; wait; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/sounds" "$work/library" "$work/more"
# Banks made here: each program a byte of sound apart from the next.
banks=$(dirname "$0")/make_banks.py
python3 "$banks" "$work/sounds" Pad 0 0 4
mv "$work/sounds/bank000.syx" "$work/sounds/pads.syx"
python3 "$banks" "$work/more" More 0 299
library=$work/library/library.sqlite3
"$cli" library --library "$library" add "$work/sounds" >/dev/null || fail "the add as root failed"
beside() { find "$work/library" -mindepth 1 ! -name library.sqlite3 -printf '%f '; }
[[ -z $(beside) ]] || fail "the add left $(beside)beside the library"

as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$cli" library --library "$library" "$@"; }
cases=0
search() {
    local out
    out=$(as_nobody "$@" 2>&1) || fail "'library $*' as nobody: $out"
    [[ -z $(beside) ]] || fail "'library $*' as nobody left $(beside)beside the library"
    cases=$((cases + 1))
}
search find Pad
search stats
search dupes
search names
search find --where "VCF cutoff >= 0"
as_nobody find Pad | grep -q "Pad 0 3" || fail "the search as nobody did not find the programs"
mkdir "$work/new" && cp "$work/sounds/pads.syx" "$work/new/copy.syx"
if out=$(as_nobody add "$work/new" 2>&1); then fail "an add as nobody succeeded: $out"; fi
[[ -z $(beside) ]] || fail "the refused add left $(beside)beside the library"

# A change a crash cut short leaves its journal: a search by a user who may
# not write the library says so, and who can undo it; the owner's undoes it.
python3 - "$library" <<'PY'
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA cache_size=2")
db.execute("BEGIN IMMEDIATE")
db.execute("DELETE FROM programs")
db.execute("DELETE FROM files")
os._exit(0)
PY
[[ -s $library-journal ]] || fail "the change cut short left no journal"
if out=$(as_nobody stats 2>&1); then fail "stats as nobody beside a change cut short succeeded: $out"; fi
[[ $out == *"a change to the library was cut short"*"a search by its owner undoes it"* ]] ||
    fail "stats as nobody beside a change cut short said: $out"
out=$("$cli" library --library "$library" stats 2>&1) || fail "stats as root beside a change cut short: $out"
[[ $out == *"programs: 4"* ]] || fail "the change cut short was not undone: $out"
[[ -z $(beside) ]] || fail "undoing the change cut short left $(beside)beside the library"
cases=$((cases + 2))

# A read-only mount, where nothing can be written beside the library at all.
if unshare --mount true 2>/dev/null; then
    out=$(unshare --mount bash -c "mount --bind '$work/library' '$work/library' && \
        mount -o remount,bind,ro '$work/library' && '$cli' library --library '$library' stats" 2>&1) ||
        fail "stats on a read-only mount: $out"
    [[ $out == *"programs: 4"* ]] || fail "stats on a read-only mount said: $out"
    cases=$((cases + 1))
else
    echo "read-only library: no mount namespace here; the read-only mount is not tried"
fi

# While the owner adds 38,400 programs, searches as nobody go on and succeed.
"$cli" library --library "$library" add "$work/more" >/dev/null &
adding=$!
searches=0
while kill -0 "$adding" 2>/dev/null; do
    out=$(as_nobody find More 2>&1) || fail "a search as nobody during an add: $out"
    searches=$((searches + 1))
done
wait "$adding" || fail "the add as root failed"
adding=
((searches > 0)) || fail "no search ran during the add"
# An add that finds the library in use leaves it to the next connection that
# may write: here a search of the owner's.
"$cli" library --library "$library" stats >/dev/null || fail "stats as root after the add failed"
[[ -z $(beside) ]] || fail "the add and a search after it left $(beside)beside the library"
[[ $(as_nobody stats) == *"programs: 38404"* ]] || fail "the library does not hold every program after the add"
cases=$((cases + 1))
echo "read-only library: $cases cases passed, $searches searches during an add"
