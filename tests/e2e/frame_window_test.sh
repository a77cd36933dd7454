#!/bin/bash
# The frame program as a user sees it: a white 1024 x 768 window named after the program on a
# display without a window manager, ended by Ctrl+C with exit code 0.
# Usage: frame_window_test.sh PROGRAM
set -u
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/xvfb_lib.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

xvfb_start 1024x768x24 || fail "no Xvfb"
work="$(mktemp -d)"
trap 'xvfb_cleanup; rm -rf "$work"' EXIT
cd "$work"
"$program" >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"

window=$(xvfb_wait_window libration) || fail "no window named libration appeared"
name=$(xdotool getwindowname "$window")
[ "$name" = "libration" ] || fail "window name is '$name'"
xprop -id "$window" WM_NAME | grep -q '"libration"' || fail "WM_NAME is not libration"

geometry=$(xwininfo -id "$window")
width=$(echo "$geometry" | awk '/Width:/ {print $2}')
height=$(echo "$geometry" | awk '/Height:/ {print $2}')
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "window is ${width}x${height}"

# The first paint may lag behind the mapping a little.
white=""
for attempt in $(seq 1 30); do
  import -window root "$work/screen.png" 2>/dev/null
  colours=$(convert "$work/screen.png" -unique-colors -depth 8 txt:- | tail -n +2 | wc -l)
  first=$(convert "$work/screen.png" -unique-colors -depth 8 txt:- | sed -n 2p)
  size=$(identify -format '%wx%h' "$work/screen.png")
  if [ "$colours" = 1 ] && echo "$first" | grep -qi '#FFFFFF' && [ "$size" = 1024x768 ]; then
    white=yes
    break
  fi
  sleep 0.2
done
[ -n "$white" ] || fail "screen is not all white: $colours colours, first $first, size $size"

kill -0 "$pid" 2>/dev/null || fail "program ended by itself"
xdotool mousemove 512 384
xdotool key --clearmodifiers ctrl+shift+c
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Ctrl+Shift+C ended the program"
xdotool key ctrl+c
for i in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+C did not end the program"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code after Ctrl+C: $(cat "$work/out.txt")"
echo "PASS"
