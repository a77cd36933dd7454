#!/bin/bash
# The s key's picture under a file-size limit and under signals, as the command line treats
# them: a limit is a failed write (a report, the older picture kept, no temporary, the program
# goes on); SIGTERM, SIGHUP and SIGINT remove a picture's temporary before they end the program.
# Usage: capture_limits_test.sh BINARY_DIRECTORY XVFB_LIB
set -u
bin="$1"
. "$2"
. "$(dirname "${BASH_SOURCE[0]}")/app_lib.sh"

start_in_work_directory
printf '12\n4\n1992\n1.00\n0.05\n' >params.txt
temporaries() { find . -maxdepth 1 -name '.lbr-*' | wc -l; }
# The run's layout on the screen (its grey axis across the left panel): the program has taken
# the window and reads its keys.
layout_shown() {
  import -window root "$work/screen.png" 2>/dev/null &&
    [ "$(convert "$work/screen.png" -crop 400x1+50+383 +repage -format %c histogram:info:- |
         awk 'index($0, " #686868 ") { n += $1 + 0 } END { print n + 0 }')" -ge 390 ]
}

# --- ulimit -f 8: the picture does not fit.
printf 'older picture' >libration01.gif
(ulimit -f 8 && exec ./libration params.txt) >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
xvfb_wait_window libration >/dev/null || fail "no window named libration"
wait_for 30 layout_shown || fail "the layout was not drawn"
key s
# The report is a message box over the drawing window, both with the program's title.
wait_for 20 '[ "$(windows libration)" -ge 2 ] || ! kill -0 '"$pid" || fail "no report"
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended (code $?) at the s key"; }
[ "$(cat libration01.gif)" = "older picture" ] || fail "the older picture was not kept"
[ "$(temporaries)" = 0 ] || fail "a temporary was left: $(ls -a)"
key Return
wait_for 10 '[ "$(windows libration)" = 1 ]' || fail "the report did not close"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program did not go on after the report"
key ctrl+c
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code after Ctrl+C"

# --- The signals that end a program from outside are the cleanup's; the limit's is ignored.
# (SIGINT is not among them here: a shell starts its background jobs with SIGINT ignored, and an
# ignored signal stays so.)
rm -f libration01.gif
for signal in TERM HUP; do
  ./libration params.txt >"$work/out.txt" 2>&1 &
  pid=$!
  xvfb_track "$pid"
  xvfb_wait_window libration >/dev/null || fail "no window named libration"
  sleep 0.5
  caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status")
  ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status")
  number=$(kill -l "$signal")
  (( (0x$caught >> (number - 1)) & 1 )) || fail "SIG$signal is not caught (SigCgt $caught)"
  (( (0x$ignored >> (25 - 1)) & 1 )) || fail "SIGXFSZ is not ignored (SigIgn $ignored)"
  # A signal right after the s key: whenever it comes, no temporary stays.
  key s
  kill -s "$signal" "$pid"
  for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "SIG$signal did not end the program"
  wait "$pid"
  code=$?
  [ "$code" = $((128 + number)) ] || fail "SIG$signal: exit code $code"
  [ "$(temporaries)" = 0 ] || fail "SIG$signal left a temporary: $(ls -a)"
done
echo PASS
