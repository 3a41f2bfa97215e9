#!/usr/bin/env bash
# Runs a command in a real X session on a virtual screen of its own.
# Usage: with_xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail

display=":$((90 + RANDOM % 900))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

"$@"
