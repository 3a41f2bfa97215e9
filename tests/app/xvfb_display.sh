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
