#!/usr/bin/env bash
# Runs the MIDI tests against the JACK server over and over with every core
# kept busy beside them, and counts the runs that crashed or failed: a link
# torn down while JACK's thread still reads it shows here long before it
# shows in one run of the test command. Not run by the test command.
# Usage: tests/midi/stress_jack.sh [BUILD_FOLDER] [RUNS] [GTEST_FILTER]
# STRESS_CPUS=0,1 keeps the server, the tests and the load on those cores
# only: a busy two-core machine, where the crash was first seen, on a larger
# one that goes on with other work.
set -uo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
runs=${2:-200}
# By default the tests that open and close the most links in the least time:
# the slow ones wait out real time-outs and add nothing here.
filter=${3:-"-SynthBackup.AsksAgainForWhatWasLostAndNamesWhatNeverCame:JackTransfer.TellsWhatWentWrong"}
binary=$build/tests/orbelune_midi_tests
[[ -x $binary ]] || { echo "build $binary first" >&2; exit 2; }

folder=$(mktemp -d)
# Several runs of this script at once each need a server of their own.
server=${STRESS_SERVER:-orbelune-stress}
pin=()
cores=$(nproc)
if [[ -n ${STRESS_CPUS:-} ]]; then
  pin=(taskset -c "$STRESS_CPUS")
  cores=$(taskset -c "$STRESS_CPUS" nproc)
fi
load=()
cleanup() {
  ((${#load[@]})) && kill "${load[@]}" 2>/dev/null
  tests/midi/jack_server.sh stop "$folder" "$server"
  rm -rf "$folder"
}
trap cleanup EXIT

"${pin[@]}" tests/midi/jack_server.sh start "$folder" "$server" || exit 1
for _ in $(seq "$cores"); do
  "${pin[@]}" yes >/dev/null &
  load+=($!)
done

crashes=0
failures=0
for run in $(seq "$runs"); do
  JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 "${pin[@]}" "$binary" --gtest_filter="$filter" >"$folder/run.log" 2>&1
  status=$?
  if ((status > 128)); then
    crashes=$((crashes + 1))
    cp "$folder/run.log" "stress-crash-$run.log"
    echo "run $run: killed by signal $((status - 128)); its output is in stress-crash-$run.log"
  elif ((status != 0)); then
    failures=$((failures + 1))
    cp "$folder/run.log" "stress-failure-$run.log"
    # The server's own words: a server that stopped answering says why there.
    cp "$folder/jackd.log" "stress-failure-$run.jackd.log"
    echo "run $run: failed; its output is in stress-failure-$run.log, the server's in stress-failure-$run.jackd.log"
  fi
  ((run % 10 == 0)) && echo "$run runs: $crashes crashed, $failures failed so far"
done
echo "$runs runs: $crashes crashed, $failures failed"
((crashes == 0 && failures == 0))
