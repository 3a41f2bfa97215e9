#!/usr/bin/env bash
# Runs the MIDI tests against the JACK server over and over with every core
# kept busy beside them, and counts the runs that crashed or failed: a link
# torn down while JACK's thread still reads it shows here long before it
# shows in one run of the test command. Each run also runs the MIDI command
# tests of the sanitizers' build, when there is one, where a race on a link
# is reported as soon as it happens. After every run a link is opened, which
# waits for the server's cycles: a server left broken fails it. Not run by
# the test command.
# Usage: tests/midi/stress_jack.sh [BUILD_FOLDER] [RUNS] [GTEST_FILTER]
# STRESS_CPUS=0,1 keeps the server, the tests and the load on those cores
# only: a busy two-core machine, where the crash was first seen, on a larger
# one that goes on with other work.
# STRESS_LOGS=FOLDER keeps the logs of the runs that failed there (the
# current folder by default; one each for several runs of this script at
# once). STRESS_SANITIZED=FOLDER names the sanitizers' build (build-asan by default;
# empty: none).
# STRESS_FREEZE=1 stops a test process (SIGSTOP) for 6 s at a random moment
# of each run, then lets it go on (SIGCONT), as a debugger, a suspended
# laptop or a swapping machine does: a failure of the test it stopped, by a
# time-out, is the freeze's and counted apart; a crash, a server said missing
# or any other failure is not.
set -uo pipefail
logs=$(realpath "${STRESS_LOGS:-.}")
cd "$(dirname "$0")/../.."

build=${1:-build}
runs=${2:-200}
# By default the tests that open and close the most links in the least time:
# the slow ones wait out real time-outs and add nothing here.
filter=${3:-"-SynthBackup.AsksAgainForWhatWasLostAndNamesWhatNeverCame:SynthBackup.EndsWhereTheSynthStoppedAnswering:JackTransfer.TellsWhatWentWrong:JackTransfer.StopsAskingASynthThatWentQuiet:JackClient.SaysAServerThatDoesNotAnswerWithinAFewSeconds"}
sanitized=${STRESS_SANITIZED-build-asan}
freeze=${STRESS_FREEZE:-0}
binary=$build/tests/orbelune_midi_tests
[[ -x $binary ]] || { echo "build $binary first" >&2; exit 2; }
tests=("$binary|$filter")
if [[ -n $sanitized && -x $sanitized/tests/orbelune_midi_tests ]]; then
  tests+=("$sanitized/tests/orbelune_midi_tests|MidiCommand.*")
elif [[ -n $sanitized ]]; then
  echo "no $sanitized/tests/orbelune_midi_tests: the sanitizers' build is left out" >&2
fi
# As the test command runs them: a sanitizer's report ends the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:disable_coredump=1}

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
testing=0
cleanup() {
  ((testing)) && kill -CONT "$testing" 2>/dev/null && kill "$testing" 2>/dev/null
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

export JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1

# The test under way in a log: the last one begun and not ended.
running_test() {
  awk '/^\[ RUN      \]/ { t = $4 } /^\[       OK \]|^\[  FAILED  \]/ { if ($4 == t) t = "" } END { print t }' "$1"
}

failed_tests() {
  sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_]*\.[A-Za-z0-9_]*\).*/\1/p' "$1" | sort -u
}

# Said by a test's output, not quoted from a test's source as the words it
# expects.
said_no_server() { grep -v '^ *"' "$1" | grep -q "no JACK server runs"; }

now_ms() { date +%s%3N; }

crashes=0
failures=0
frozen_failures=0
false_no_server=0
broken_server=0
server_stalls=0
expected_ms=0
started=$(now_ms)
for run in $(seq "$runs"); do
  run_start=$(now_ms)
  server_lines=$(wc -l <"$folder/jackd.log")
  # A moment within the length of the run before, the first left alone.
  freeze_at=-1
  if ((freeze && expected_ms > 0)); then freeze_at=$((RANDOM * 32768 + RANDOM)); freeze_at=$((freeze_at % expected_ms)); fi
  frozen_test=""
  frozen_binary=""
  verdict=""
  : >"$folder/run.log"
  for entry in "${tests[@]}"; do
    test_binary=${entry%%|*}
    test_filter=${entry#*|}
    "${pin[@]}" "$test_binary" --gtest_filter="$test_filter" >"$folder/part.log" 2>&1 &
    testing=$!
    while ((freeze_at >= 0)) && kill -0 "$testing" 2>/dev/null; do
      if (($(now_ms) - run_start >= freeze_at)); then
        frozen_test=$(running_test "$folder/part.log")
        frozen_binary=$test_binary
        kill -STOP "$testing"
        sleep 6
        kill -CONT "$testing"
        freeze_at=-1
        break
      fi
      sleep 0.05
    done
    wait "$testing"
    status=$?
    testing=0
    cat "$folder/part.log" >>"$folder/run.log"
    if ((status > 128)); then
      verdict="crash:$((status - 128)):$test_binary"
    elif ((status != 0)) && [[ -z $verdict ]]; then
      failed=$(failed_tests "$folder/part.log")
      if [[ -n $frozen_test && $frozen_binary == "$test_binary" && $failed == "$frozen_test" ]] &&
        ! said_no_server "$folder/part.log"; then
        verdict="frozen:$frozen_test"
      else
        verdict="failure:$test_binary:$(echo $failed)"
      fi
    fi
  done
  expected_ms=$(($(now_ms) - run_start))
  # A server in step with its clients (jackd -S) holds its cycles for 5 s
  # when one of them misses one: said beside a failure, as it explains a
  # time-out.
  stalls=$(tail -n +"$((server_lines + 1))" "$folder/jackd.log" | grep -o "XRun = [0-9]*" | awk '$3 >= 4000000' | wc -l)
  server_stalls=$((server_stalls + stalls))
  if said_no_server "$folder/run.log"; then
    false_no_server=$((false_no_server + 1))
    echo "run $run: said \"no JACK server runs\" while the server ran"
  fi
  # A link opens only once the server has run its cycles.
  if ! "${pin[@]}" "$binary" --gtest_filter=JackTransfer.IdentifiesTheSynthAndItsChannel >"$folder/check.log" 2>&1; then
    broken_server=$((broken_server + 1))
    cp "$folder/check.log" "$logs/stress-server-$run.log"
    cp "$folder/jackd.log" "$logs/stress-server-$run.jackd.log"
    echo "run $run: the server carries no cycles any more; see $logs/stress-server-$run.log and $logs/stress-server-$run.jackd.log"
    # Each run after needs a server that works.
    "${pin[@]}" tests/midi/jack_server.sh start "$folder" "$server" || exit 1
  fi
  case $verdict in
    crash:*)
      crashes=$((crashes + 1))
      cp "$folder/run.log" "$logs/stress-crash-$run.log"
      IFS=: read -r _ signal crashed <<<"$verdict"
      echo "run $run: $crashed killed by signal $signal${frozen_binary:+ (stopped for 6 s in ${frozen_test:-no test} of $frozen_binary)}; its output is in $logs/stress-crash-$run.log"
      ;;
    frozen:*)
      frozen_failures=$((frozen_failures + 1))
      cp "$folder/run.log" "$logs/stress-frozen-$run.log"
      echo "run $run: ${verdict#frozen:}, stopped for 6 s while it ran, failed: the freeze's; see $logs/stress-frozen-$run.log"
      ;;
    failure:*)
      failures=$((failures + 1))
      cp "$folder/run.log" "$logs/stress-failure-$run.log"
      # The server's own words: a server that stopped answering says why there.
      cp "$folder/jackd.log" "$logs/stress-failure-$run.jackd.log"
      IFS=: read -r _ failed_binary names <<<"$verdict"
      echo "run $run: $failed_binary failed (${names:-no test named}${frozen_test:+; stopped for 6 s: $frozen_test}; the server held its cycles 5 s $stalls times); its output is in $logs/stress-failure-$run.log, the server's in $logs/stress-failure-$run.jackd.log"
      ;;
  esac
  if ((freeze)) && [[ -n $frozen_binary && -z $verdict ]]; then
    echo "run $run: stopped for 6 s in ${frozen_test:-no test} of $frozen_binary, passed"
  fi
  ((run % 10 == 0)) && echo "$run runs: $crashes crashed, $failures failed, $frozen_failures failed by the freeze, $false_no_server said no server, $broken_server left the server broken so far"
done
elapsed=$((($(now_ms) - started) / 1000))
echo "$runs runs in ${elapsed} s: $crashes crashed, $failures failed, $frozen_failures failed by the freeze, $false_no_server said no server, $broken_server left the server broken; the server held its cycles 5 s $server_stalls times"
((crashes == 0 && failures == 0 && false_no_server == 0 && broken_server == 0))
