#!/usr/bin/env bash
# A library that the user may not write is searched all the same, and a
# search leaves no file beside it: as another user than the library's owner,
# on a read-only mount, and while the owner adds to it.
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
# Banks made here: copies of one bank with a byte of sound changed in each.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def record(number, sound, name):
    data = bytearray(291)
    data[0:10] = bytes([0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x02, 0x07, 0x00, number])
    for i in range(10, 290):
        data[i] = (i * 7 + sound) % 0x80 if (i - 10) % 8 else 0
    for k, c in enumerate(name.ljust(16)[:16].encode()):
        position = [265, 267, 268, 269, 270, 271, 272, 273, 275, 276, 277, 278, 279, 280, 281, 283][k]
        data[position] = c
    data[290] = 0xF7
    return bytes(data)
open(f"{work}/sounds/pads.syx", "wb").write(b"".join(record(n, n, f"Pad {n}") for n in range(4)))
for b in range(300):
    open(f"{work}/more/bank{b:03}.syx", "wb").write(b"".join(record(n, b + n, f"More {b} {n}") for n in range(128)))
PY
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
as_nobody find Pad | grep -q "Pad 3" || fail "the search as nobody did not find the programs"
mkdir "$work/new" && cp "$work/sounds/pads.syx" "$work/new/copy.syx"
if out=$(as_nobody add "$work/new" 2>&1); then fail "an add as nobody succeeded: $out"; fi
[[ -z $(beside) ]] || fail "the refused add left $(beside)beside the library"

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
