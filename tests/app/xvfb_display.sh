# Sourced: start_xvfb SIZE starts a virtual X screen on a display number the
# server picks itself, so that servers started side by side never share one,
# and waits until it takes connections. Sets display and xvfb_pid.
start_xvfb() {
  local numbers
  numbers=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
  xvfb_pid=$!
  # The server writes its display number once it is ready.
  for _ in $(seq 200); do
    [[ -s $numbers ]] && break
    sleep 0.05
  done
  if [[ ! -s $numbers ]]; then
    echo "Xvfb did not start within 10 s" >&2
    rm -f "$numbers"
    return 1
  fi
  display=":$(head -n 1 "$numbers")"
  rm -f "$numbers"
}

# Sourced: find_window TEXT waits up to 10 s for a top-level window whose
# line in the window tree contains TEXT, and sets width, height, left and
# top from it. Returns 1 when none appears.
find_window() {
  local line=
  for _ in $(seq 100); do
    line=$(xwininfo -root -tree 2>/dev/null | grep -F -- "$1" | head -n 1 || true)
    [[ -n $line ]] && break
    sleep 0.1
  done
  [[ -n $line ]] || return 1
  sleep 0.5
  local info
  info=$(xwininfo -id "$(awk '{print $1}' <<<"$line")")
  width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
}
