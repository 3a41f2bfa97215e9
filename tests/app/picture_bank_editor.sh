#!/usr/bin/env bash
# Opens a small bank in the bank editor in a real X window on a virtual
# screen and saves a PNG picture of the window, for the manual.
# Usage: picture_bank_editor.sh ORBELUNE GRAB_SCREEN DEMO_BANK OUT.png
set -euo pipefail

orbelune=$1
grab_screen=$2
demo_bank=$3
out=$4

# shellcheck source=xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
work=$(mktemp -d)
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb 1600x1000x24
export DISPLAY=$display QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work

"$demo_bank" "$work/demo.syx"
"$orbelune" --edit "$work/demo.syx" &
app_pid=$!

# The editor's title: "demo.syx — Bank editor".
if ! find_window 'demo.syx'; then
  echo "No bank editor window for demo.syx appeared."
  exit 1
fi
"$grab_screen" "$out" "$left" "$top" "$width" "$height"
echo "Saved $out (${width} x ${height})"
