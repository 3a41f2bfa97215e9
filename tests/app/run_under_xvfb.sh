#!/usr/bin/env bash
# Starts orbelune in a real X window on a virtual screen and checks its title
# and size; with a third argument, saves a PNG screenshot of the window there.
# ORBELUNE_SCREEN_SCALE=2 draws it at twice the size, as on a HiDPI screen.
# Usage: run_under_xvfb.sh ORBELUNE GRAB_SCREEN [SCREENSHOT.png]
set -euo pipefail

orbelune=$1
grab_screen=$2
screenshot=${3:-}

scale=${ORBELUNE_SCREEN_SCALE:-1}
# shellcheck source=xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb 2000x1200x24
export DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

"$orbelune" &
app_pid=$!

if ! find_window '"Orbelune 1.7.6"'; then
  echo "No window titled \"Orbelune 1.7.6\" appeared."
  exit 1
fi
echo "Window \"Orbelune 1.7.6\": ${width} x ${height} at ${left},${top}"
# 752 x 415 below the menu bar, which this platform puts inside the window.
if [[ $width != $((752 * scale)) ]] || ((height <= 415 * scale || height > (415 + 60) * scale)); then
  echo "Expected $((752 * scale)) wide and $((415 * scale)) high below a menu bar."
  exit 1
fi

if [[ -n $screenshot ]]; then
  "$grab_screen" "$screenshot" "$left" "$top" "$width" "$height"
  echo "Saved $screenshot"
fi
