#!/usr/bin/env bash
# orbelune-cli in a real shell: a pipeline through standard input and output,
# and a failure, with a message, when standard output cannot be written: a
# script must never take a lost listing for a success.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

record() { printf '\xF0\x00\x20\x32\x20\x00\x02\x07\x00\x00'; head -c 280 /dev/zero; printf '\xF7'; }
{ record; record; } >"$work/bank.syx"

failed=0
for args in "--help" "info $work/bank.syx" "info --json $work/bank.syx" "list $work/bank.syx"; do
  # shellcheck disable=SC2086
  if "$cli" $args >/dev/null 2>"$work/err"; then :; else
    echo "FAIL: '$args' fails when its output can be written"; failed=1
  fi
  status=0
  # shellcheck disable=SC2086
  "$cli" $args >/dev/full 2>"$work/err" || status=$?
  if [[ $status != 1 ]] || ! grep -q "cannot write standard output" "$work/err"; then
    echo "FAIL: '$args' into a full disk exits $status with: $(cat "$work/err")"; failed=1
  fi
done
# extract from standard input to standard output, then describe what came through.
described=$("$cli" extract - --position 2 -o - <"$work/bank.syx" | "$cli" info -)
if ! grep -q "kind:    program" <<<"$described" || ! grep -q "length:  291 bytes" <<<"$described"; then
  echo "FAIL: the pipeline gave: $described"; failed=1
fi
[[ ! -e ./- ]] || { echo "FAIL: a file named - was written"; failed=1; }
exit $failed
