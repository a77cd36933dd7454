# What the window program's end-to-end tests share; source it after xvfb_lib.sh.

# Ends the test with a message, and the program's own output where it was captured in
# $work/out.txt.
fail() {
  echo "FAIL: $*" >&2
  [ -n "${work:-}" ] && [ -f "$work/out.txt" ] && cat "$work/out.txt" >&2
  exit 1
}

# Starts Xvfb and makes the working directory a new one, removed at the end, holding the
# program of $bin and its text ($work names it).
start_in_work_directory() {
  xvfb_start 1024x768x24 || fail "no Xvfb"
  work="$(mktemp -d)"
  trap 'xvfb_cleanup; rm -rf "$work"' EXIT
  cp "$bin/libration" "$bin/libration.txt" "$work/"
  cd "$work" || fail "no directory $work"
}

# A picture file that exists and has stopped growing.
written() {
  [ -s "$1" ] || return 1
  local size
  size=$(stat -c %s "$1")
  sleep 0.3
  [ "$size" = "$(stat -c %s "$1")" ] && identify "$1" >/dev/null 2>&1
}

# Starts ./libration on params.txt (its output in $work/out.txt, its process in $pid), switches
# the run to single steps with e and starts a new one with Esc; waits for that run's first dialog,
# whose title is given.
start_single_steps() {
  ./libration params.txt >"$work/out.txt" 2>&1 &
  pid=$!
  xvfb_track "$pid"
  xvfb_wait_window libration >/dev/null || fail "no window named libration"
  sleep 0.5
  key e
  key Escape
  wait_for 10 visible "$1" || fail "Esc brought no dialog $1"
  sleep 0.3
}
