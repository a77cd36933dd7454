#!/bin/bash
# The finished program as a user meets it, on an X server without a window manager: started in
# its own directory, with and without a parameter file; keys typed with xdotool; the pictures
# of the s key read back with ImageMagick.
# Usage: libration_test.sh BINARY_DIRECTORY (holding libration and libration.txt) XVFB_LIB
set -u
bin="$1"
. "$2"
. "$(dirname "${BASH_SOURCE[0]}")/app_lib.sh"

# Pixel count of one colour (hex, upper case) inside a rectangle WxH+X+Y of a picture.
count_colour() {
  convert "$1" -crop "$2" +repage -format %c histogram:info:- 2>/dev/null |
    awk -v c="#$3" 'index($0, " " c " ") { n += $1 + 0 } END { print n + 0 }'
}

screen_shows_layout() {
  import -window root "$work/screen.png" 2>/dev/null &&
    [ "$(count_colour "$work/screen.png" 400x1+50+383 686868)" -ge 390 ]
}

wait_exit() {  # pid: waits at most 20 s for the program to end; its exit code goes to code
  local i
  for i in $(seq 1 200); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && return 1
  wait "$1"
  code=$?
}

# The program in a directory of its own, started there as scripts/run does, so that its
# pictures never overwrite anything in the build tree.
start_in_work_directory

# --- With a parameter file: no dialogs, the curves grow, s saves the screen.
printf '12\n4\n1992\n1.00\n0.05\n' >params.txt
./libration params.txt >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
xvfb_wait_window libration >/dev/null || fail "no window named libration"
wait_for 20 screen_shows_layout || fail "the layout was not drawn"
visible Eingabe && fail "a dialog appeared although the parameter file gave every value"
# A few batches: the left curve has grown across several columns.
wait_for 20 '[ "$(import -window root "$work/screen.png" 2>/dev/null;
                  count_colour "$work/screen.png" 502x501+0+133 0000A0)" -ge 50 ]' ||
  fail "the curves do not grow"
key s
wait_for 20 'identify libration01.gif >/dev/null 2>&1' || fail "s wrote no libration01.gif"
[ "$(identify -format '%wx%h' libration01.gif)" = 1024x768 ] ||
  fail "libration01.gif is $(identify -format '%wx%h' libration01.gif)"
# Axes: the x axes on the panels' middle row, the y axes in their middle columns (the curves
# cross them here and there), and nothing like them ten pixels away.
on_axis() { [ "$(count_colour libration01.gif "$1" 686868)" -ge 300 ] || fail "no axis at $1"; }
off_axis() { [ "$(count_colour libration01.gif "$1" 686868)" -lt 60 ] || fail "axis at $1"; }
on_axis 480x1+10+383
on_axis 480x1+531+383
on_axis 1x480+250+143
on_axis 1x480+772+143
off_axis 480x1+10+373
off_axis 480x1+531+393
off_axis 1x480+240+143
off_axis 1x480+782+143
[ "$(count_colour libration01.gif 11x768+506+0 686868)" -eq 0 ] || fail "grey in the panel gap"
# The curves: blue on the left, light red on the right, each only in its own panel.
[ "$(count_colour libration01.gif 502x501+0+133 0000A0)" -gt 0 ] || fail "no blue curve"
[ "$(count_colour libration01.gif 503x501+521+133 FC2828)" -gt 0 ] || fail "no light red curve"
[ "$(count_colour libration01.gif 503x768+521+0 0000A0)" -eq 0 ] || fail "blue in the right panel"
[ "$(count_colour libration01.gif 502x768+0+0 FC2828)" -eq 0 ] || fail "light red in the left panel"
[ -n "${SCREENSHOT:-}" ] && convert libration01.gif "$SCREENSHOT"

# --- Esc: the dialogs come, five values start a new run from them.
key Escape
wait_for 10 visible Eingabe || fail "Esc brought no dialog"
for value in 5 3 1990 2.30 0.25; do answer "$value"; done
wait_for 20 screen_shows_layout || fail "no new run after the dialogs"
visible Eingabe && fail "a dialog is still open after five values"
wait_for 20 '[ "$(import -window root "$work/screen.png" 2>/dev/null;
                  count_colour "$work/screen.png" 502x501+0+133 0000A0)" -ge 50 ]' ||
  fail "the new run draws nothing"
key s
wait_for 20 'identify libration02.gif >/dev/null 2>&1' || fail "s wrote no libration02.gif"
# The start date line tells the two runs apart.
a=$(convert libration01.gif -crop 300x40+0+640 +repage -format %# info:)
b=$(convert libration02.gif -crop 300x40+0+640 +repage -format %# info:)
[ "$a" != "$b" ] || fail "the new run shows the old dates"

# --- Esc in the dialog ends the program with code 0.
key Escape
wait_for 10 visible Eingabe || fail "the second Esc brought no dialog"
sleep 0.2
key Escape
wait_exit "$pid" || fail "Esc in the dialog did not end the program"
[ "$code" = 0 ] || fail "exit code $code after Esc in the dialog"

# --- Without a parameter file the first dialog comes at once, under the help text.
./libration >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
wait_for 20 visible Eingabe || fail "no dialog without a parameter file"
import -window root "$work/screen.png" 2>/dev/null
[ "$(count_colour "$work/screen.png" 1000x200+0+0 000000)" -gt 100 ] || fail "no help text shown"
sleep 0.2
key Escape
wait_exit "$pid" || fail "Esc in the first dialog did not end the program"
[ "$code" = 0 ] || fail "exit code $code"
# --- Ctrl+C on the running display ends the program with code 0.
./libration params.txt >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
wait_for 20 screen_shows_layout || fail "the layout was not drawn for the Ctrl+C run"
key ctrl+c
wait_exit "$pid" || fail "Ctrl+C did not end the program"
[ "$code" = 0 ] || fail "exit code $code after Ctrl+C"

# --- Pause and single steps on the real timer: p stops the curves, any key lets them go on;
# in single-step mode each key draws one more batch and nothing moves in between.
./libration params.txt >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
wait_for 20 screen_shows_layout || fail "the layout was not drawn for the pause run"
blue() { import -window root "$work/screen.png" 2>/dev/null; count_colour "$work/screen.png" 502x501+0+133 0000A0; }
wait_for 20 '[ "$(blue)" -ge 50 ]' || fail "the curves do not grow before the pause"
key p
sleep 0.5
held=$(blue)
sleep 1
[ "$(blue)" = "$held" ] || fail "the curves grow during the pause"
key x
wait_for 10 '[ "$(blue)" != "$held" ]' || fail "a key did not end the pause"
key e
sleep 0.5
held=$(blue)
sleep 1
[ "$(blue)" = "$held" ] || fail "the curves grow in single-step mode without a key"
key x
wait_for 10 '[ "$(blue)" != "$held" ]' || fail "a key drew no batch in single-step mode"
key ctrl+c
wait_exit "$pid" || fail "Ctrl+C did not end the pause run"
[ "$code" = 0 ] || fail "exit code $code after Ctrl+C in the pause run"

# --- A tiny time step: one batch is 275 million steps, yet the window shows its layout and
# Ctrl+C ends the program within a second.
printf '12\n4\n1992\n1.00\n1e-7\n' >tiny.txt
./libration tiny.txt >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
wait_for 20 screen_shows_layout || fail "the window shows nothing during a long batch"
sleep 0.5
start=$(date +%s%N)
key ctrl+c
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
kill -0 "$pid" 2>/dev/null && fail "Ctrl+C did not end the program within a second in a long batch"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code after Ctrl+C in a long batch"
echo "Ctrl+C in a long batch ended the program after $elapsed_ms ms"

# --- Esc in such a batch, once it has run for a second, starts the new run at once: the dialogs
# come instead of waiting hours for the batch's end.
./libration tiny.txt >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
wait_for 20 screen_shows_layout || fail "the window shows nothing during a long batch"
sleep 1.5
key Escape
wait_for 10 visible Eingabe || fail "Esc in a long batch brought no dialog"
sleep 0.2
key Escape
wait_exit "$pid" || fail "Esc in the dialog after a long batch did not end the program"
[ "$code" = 0 ] || fail "exit code $code after Esc in the dialog"
echo PASS
