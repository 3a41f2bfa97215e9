#!/usr/bin/env bash
# Starts or stops the private JACK server the MIDI tests talk through: the
# dummy driver, no sound card, synchronous so that no MIDI message is lost.
# Usage: jack_server.sh start|stop FOLDER NAME
set -euo pipefail

action=$1
folder=$2
name=$3
pidfile=$folder/jackd.pid
mkdir -p "$folder"

stop() {
  [[ -f $pidfile ]] || return 0
  local pid
  pid=$(cat "$pidfile")
  # A test that stopped the server for a moment may have ended before it
  # let it go on.
  kill -CONT "$pid" 2>/dev/null || true
  kill -TERM "$pid" 2>/dev/null || true
  # A server killed hard keeps its slot; give it the time to leave cleanly.
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$pidfile"
}

case $action in
  start)
    stop
    JACK_NO_AUDIO_RESERVATION=1 setsid jackd -S -r -n "$name" -d dummy -r 48000 -p 256 \
      >"$folder/jackd.log" 2>&1 </dev/null &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
      if JACK_DEFAULT_SERVER=$name jack_lsp >/dev/null 2>&1; then exit 0; fi
      sleep 0.1
    done
    echo "jackd did not start:" >&2
    cat "$folder/jackd.log" >&2
    exit 1
    ;;
  stop) stop ;;
  *) echo "usage: jack_server.sh start|stop FOLDER NAME" >&2; exit 2 ;;
esac
