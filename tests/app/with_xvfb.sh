#!/usr/bin/env bash
# Runs a command in a real X session on a virtual screen of its own.
# Usage: with_xvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail

# shellcheck source=xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
trap '[[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
start_xvfb 1280x800x24
export DISPLAY=$display QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

"$@"
