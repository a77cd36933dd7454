# Starts a private Xvfb server for a test and stops it again when the script ends.
# Source it, then call xvfb_start [WIDTHxHEIGHTxDEPTH]; DISPLAY is exported.
# Whatever else the test starts should be registered with xvfb_track PID to be ended too.
# xvfb_start sets an EXIT trap; a test that sets its own afterwards calls xvfb_cleanup in it.

# The programs' German texts, by which the tests find the windows, whatever the caller's locale:
# a test of another language sets LANG itself.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

XVFB_PID=""
XVFB_TRACKED=""
XVFB_LOCK=""

xvfb_cleanup() {
  local pid
  for pid in $XVFB_TRACKED; do
    kill "$pid" 2>/dev/null
  done
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  XVFB_PID=""
}

xvfb_track() {
  XVFB_TRACKED="$XVFB_TRACKED $1"
}

# A display number whose lock file and socket are free; Xvfb itself refuses a taken one, so a
# lost race only costs another try.
xvfb_free_display() {
  local n
  for n in $(seq $((100 + RANDOM % 400)) 600); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

xvfb_start() {
  local screen="${1:-1024x768x24}" attempt n i
  trap xvfb_cleanup EXIT
  trap 'exit 130' INT TERM
  for attempt in 1 2 3 4 5; do
    n=$(xvfb_free_display) || return 1
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 1 100); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 || DISPLAY=":$n" xprop -root >/dev/null 2>&1; then
        export DISPLAY=":$n"
        unset WAYLAND_DISPLAY QT_QPA_PLATFORM
        return 0
      fi
      if ! kill -0 "$XVFB_PID" 2>/dev/null; then
        break
      fi
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
  echo "Xvfb did not start" >&2
  return 1
}

# Waits until a window with exactly this name is mapped; prints its id.
xvfb_wait_window() {
  local name="$1" i id
  for i in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Polls a condition (a shell command) every 0.1 s for at most the given seconds.
wait_for() {
  local seconds=$1 i
  shift
  for i in $(seq 1 $((seconds * 10))); do
    eval "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Whether a window of exactly this name is mapped, and how many are.
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

# Types keys into the window that has the focus.
key() { xdotool key --clearmodifiers "$@"; }

# Waits for the input dialog, types a value over the one it proposes and confirms it; the same
# dialog comes back for the next value, so it is given a moment to close first.
answer() {
  wait_for 10 visible Eingabe || fail "no dialog for the value $1"
  sleep 0.2  # the dialog selects its text when it becomes active
  xdotool type --delay 20 "$1"
  key Return
  local i
  for i in $(seq 1 50); do
    visible Eingabe || break
    sleep 0.02
  done
}
