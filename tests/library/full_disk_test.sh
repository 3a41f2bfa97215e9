#!/usr/bin/env bash
# A disk that fills during an add is said as the system says it ("No space
# left on device"), never as SQLite's "disk I/O error", and the library is
# left as it was, and at rest: a library made on a full disk, and one that an
# add of more banks fills.
#   full_disk_test.sh ORBELUNE_CLI
# Needs a small file system of its own: a tmpfs mounted in a user and mount
# namespace of the test's own (unshare). Where the system allows neither,
# says so and is skipped (77).
set -uo pipefail
cli=$1
fail() { echo "full disk: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/one" "$work/many" "$work/small"
if ! unshare --user --map-root-user --mount mount -t tmpfs -o size=16k none "$work/small" 2>/dev/null; then
    echo "full disk: skipped: no user and mount namespace here to mount a small file system in"
    exit 77
fi
# Banks made here: each a byte of sound apart, so that every program is its own.
banks=$(dirname "$0")/make_banks.py
python3 "$banks" "$work/one" Bank 0 0
python3 "$banks" "$work/many" Bank 1 40

# In the namespace: the library on a tmpfs of the size given, an add of one
# bank that must fit ("fits") or not, then an add of 40 more.
cat > "$work/on_small_disk.sh" <<'SH'
set -u
cli=$1 work=$2 size=$3 first=$4
mount -t tmpfs -o "size=$size" none "$work/small" || exit 3
library=$work/small/library.sqlite3
said() { [[ $1 == *"$library: No space left on device"* && $1 != *"I/O error"* && $1 != *"is full"* ]]; }
# The refused add leaves the library at rest: no journal of any kind beside it.
at_rest() { [[ -z $(find "$work/small" -mindepth 1 ! -name library.sqlite3) ]]; }
out=$("$cli" library --library "$library" add "$work/one" 2>&1)
status=$?
if [[ $first == fits ]]; then
    ((status == 0)) || { echo "the add of one bank failed: $out"; exit 1; }
    out=$("$cli" library --library "$library" add "$work/many" 2>&1) && { echo "the add of 40 banks succeeded"; exit 1; }
    said "$out" || { echo "the add of 40 banks said: $out"; exit 1; }
    at_rest || { echo "the add of 40 banks left $(ls "$work/small") on the disk"; exit 1; }
    out=$("$cli" library --library "$library" stats 2>&1) || { echo "stats after the full disk: $out"; exit 1; }
    [[ $out == *"programs: 128"* ]] || { echo "the library is not as it was: $out"; exit 1; }
else
    ((status == 1)) || { echo "the add of one bank on $size ended with $status: $out"; exit 1; }
    said "$out" || { echo "the add of one bank on $size said: $out"; exit 1; }
    at_rest || { echo "the add of one bank on $size left $(ls "$work/small") on the disk"; exit 1; }
fi
SH

cases=0
# 16k and 40k: the library cannot even be made (at 16k a file SQLite grows
# fails, which SQLite says as an I/O error); 600k: one bank fits, and 40
# more do not.
for size_first in 16k:full 40k:full 600k:fits; do
    out=$(unshare --user --map-root-user --mount bash "$work/on_small_disk.sh" "$cli" "$work" \
        "${size_first%%:*}" "${size_first##*:}" 2>&1) || fail "${size_first%%:*}: $out"
    cases=$((cases + 1))
done
echo "full disk: $cases cases passed"
