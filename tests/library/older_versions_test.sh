#!/usr/bin/env bash
# A library of an older version that cannot be brought up to date where it
# is is searched as it is wherever its tables allow: find, stats and the
# marks' export of every older version, as another user than its owner, on
# a read-only mount and on a disk without room for the upgrade; what its
# version cannot answer is refused with what to do. And a full temporary
# folder during an add is said as that folder's.
#   older_versions_test.sh ORBELUNE_CLI
# Needs root, to search as nobody, and python3's sqlite3 to make the older
# libraries; without root, says so and is skipped (77).
set -uo pipefail
cli=$1
fail() { echo "older versions: $*"; exit 1; }
if ((EUID != 0)); then
    echo "older versions: skipped: run as root, to search as the user nobody"
    exit 77
fi
command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"
python3 -c 'import sqlite3' 2>/dev/null || fail "python3 has no sqlite3"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/sounds" "$work/library" "$work/out" "$work/many"
chmod 777 "$work/out"
banks=$(dirname "$0")/make_banks.py
python3 "$banks" "$work/sounds" Pad 0 0 4
library=$work/library/library.sqlite3

# What each version added, taken away again from the newest down.
older_of() {
    python3 - "$1" "$2" <<'PY'
import sqlite3, sys
undone = {
    5: "DROP TABLE program_names; DROP INDEX programs_by_name;",
    4: "DROP TABLE marks; DROP TABLE tag_names; DROP TABLE tags; DROP TABLE sets; DROP TABLE set_sounds;",
    3: "DROP TABLE packed_sounds;",
    2: "DROP INDEX programs_by_category; ALTER TABLE programs DROP COLUMN category; ALTER TABLE programs DROP COLUMN data;",
}
db = sqlite3.connect(sys.argv[1])
version = int(sys.argv[2])
for v in range(5, version, -1):
    db.executescript(undone[v])
db.execute(f"PRAGMA user_version = {version}")
db.commit()
PY
}
version_of() { python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("PRAGMA user_version").fetchone()[0])' "$1"; }
# A library of the version, with a favourite where the version keeps marks.
make_library() {
    rm -rf "$work/library/"*
    "$cli" library --library "$library" add "$work/sounds" >/dev/null || fail "the add failed"
    "$cli" library --library "$library" mark "$work/sounds/bank000.syx:2" --favourite >/dev/null || fail "the mark failed"
    # The mark's copy is the making's, not a search's.
    rm -r "$library.marks"
    older_of "$library" "$1" || fail "could not make a library of version $1"
    chmod 644 "$library"
}
beside() { find "$work/library" -mindepth 1 ! -name library.sqlite3 -printf '%f '; }
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$cli" library --library "$library" "$@"; }
way_out="copy it where you may write, or free"

cases=0
for version in 1 2 3 4; do
    make_library "$version"
    out=$(as_nobody find "Pad 0 3" 2>&1) || fail "v$version: find as nobody: $out"
    [[ $out == *"Pad 0 3"* ]] || fail "v$version: find as nobody found: $out"
    out=$(as_nobody stats 2>&1) || fail "v$version: stats as nobody: $out"
    [[ $out == *"programs: 4"* ]] || fail "v$version: stats as nobody said: $out"
    # A library made before marks truly holds none.
    if ((version >= 4)); then
        out=$(as_nobody marks --export "$work/out/marks.json" 2>&1) || fail "v$version: marks --export as nobody: $out"
        marked=$(grep -c '"favourite": true' "$work/out/marks.json")
        ((marked == 1)) || fail "v$version: the export holds $marked favourites: $(cat "$work/out/marks.json")"
    else
        out=$(as_nobody marks --export "$work/out/marks.json" 2>&1)
        [[ $out == *"holds no marks"* ]] || fail "v$version: marks --export as nobody said: $out"
    fi
    if ((version < 2)); then
        out=$(as_nobody find --category Pad 2>&1) && fail "v$version: a search by category succeeded: $out"
        [[ $out == *"of version 1"*"$way_out"*" MB"* ]] || fail "v$version: a search by category said: $out"
    else
        as_nobody find --where "VCF cutoff >= 0" >/dev/null 2>&1 || fail "v$version: a search by parameters failed"
    fi
    if ((version < 3)); then
        out=$(as_nobody similar "$work/sounds/bank000.syx" 2>&1) && fail "v$version: a search for the nearest succeeded: $out"
        [[ $out == *"nearest sounds"*"$way_out"* ]] || fail "v$version: a search for the nearest said: $out"
    else
        as_nobody similar "$work/sounds/bank000.syx" >/dev/null 2>&1 || fail "v$version: a search for the nearest failed"
    fi
    [[ -z $(beside) ]] || fail "v$version: the searches as nobody left $(beside)beside the library"
    [[ $(version_of "$library") == "$version" ]] || fail "v$version: a search as nobody changed the library's version"
    cases=$((cases + 1))
done

# A read-only mount: no user may bring it up to date.
if unshare --mount true 2>/dev/null; then
    make_library 4
    out=$(unshare --mount bash -c "mount --bind '$work/library' '$work/library' && \
        mount -o remount,bind,ro '$work/library' && '$cli' library --library '$library' find 'Pad 0 1'" 2>&1) ||
        fail "find on a read-only mount: $out"
    [[ $out == *"Pad 0 1"* ]] || fail "find on a read-only mount said: $out"
    cases=$((cases + 1))
else
    echo "older versions: no mount namespace here; the read-only mount is not tried"
fi

# A disk with room for the library and not its copy: a search reads it as
# it is, an add says what is needed, and both leave it as it was.
if unshare --user --map-root-user --mount true 2>/dev/null; then
    make_library 4
    size=$(( ($(stat -c %s "$library") / 4096 + 3) * 4096 ))
    cat > "$work/on_small_disk.sh" <<'SH'
set -u
cli=$1 work=$2 size=$3
mkdir -p "$work/small" && mount -t tmpfs -o "size=$size" none "$work/small" || exit 3
cp "$work/library/library.sqlite3" "$work/small/" || { echo "the library does not fit"; exit 1; }
library=$work/small/library.sqlite3
out=$("$cli" library --library "$library" stats 2>&1) || { echo "stats: $out"; exit 1; }
[[ $out == *"programs: 4"* ]] || { echo "stats said: $out"; exit 1; }
out=$("$cli" library --library "$library" add "$work/sounds" 2>&1) && { echo "the add succeeded: $out"; exit 1; }
[[ $out == *"No space left on device for the copy kept before an upgrade, $library.v4.backup: the library was not brought up to date; free "*" MB beside it"* ]] ||
    { echo "the add said: $out"; exit 1; }
left=$(find "$work/small" -mindepth 1 ! -name library.sqlite3 -printf '%f ')
[[ -z $left ]] || { echo "left beside the library: $left"; exit 1; }
cmp -s "$library" "$work/library/library.sqlite3" || { echo "the library changed"; exit 1; }
SH
    out=$(unshare --user --map-root-user --mount bash "$work/on_small_disk.sh" "$cli" "$work" "$size" 2>&1) ||
        fail "a disk without room for the copy: $out"
    cases=$((cases + 1))

    # A temporary folder too small for what an add reads: said as that
    # folder's, and the library's own disk is not blamed.
    python3 "$banks" "$work/many" Many 0 79
    cat > "$work/small_temporary.sh" <<'SH'
set -u
cli=$1 work=$2
mkdir -p "$work/tmp" && mount -t tmpfs -o size=64k none "$work/tmp" || exit 3
rm -f "$work/library/"*
out=$(TMPDIR=$work/tmp "$cli" library --library "$work/library/library.sqlite3" add "$work/many" 2>&1) &&
    { echo "the add succeeded: $out"; exit 1; }
[[ $out == *"No space left on device in the temporary folder $work/tmp, where an add keeps what it reads"* ]] ||
    { echo "the add said: $out"; exit 1; }
SH
    out=$(unshare --user --map-root-user --mount bash "$work/small_temporary.sh" "$cli" "$work" 2>&1) ||
        fail "a full temporary folder: $out"
    cases=$((cases + 1))
else
    echo "older versions: no user and mount namespace here; the small disks are not tried"
fi
echo "older versions: $cases cases passed"
