#!/bin/bash
# A parameter file that is a named pipe without a writer, as a user could name one: the program
# must neither hang in its open nor report it more than once; the dialogs follow the one report.
# Usage: fifo_test.sh BINARY_DIRECTORY (holding libration and libration.txt) XVFB_LIB
set -u
bin="$1"
. "$2"
. "$(dirname "${BASH_SOURCE[0]}")/app_lib.sh"

start_in_work_directory
mkfifo pipe.txt

./libration pipe.txt >"$work/out.txt" 2>&1 &
pid=$!
xvfb_track "$pid"
# The report is a message box over the drawing window, both with the program's title.
wait_for 20 '[ "$(windows libration)" -ge 2 ]' || fail "no report of the named pipe"
[ "$(windows Eingabe)" = 0 ] || fail "a dialog came with the report"
xdotool key --clearmodifiers Return
wait_for 10 '[ "$(windows Eingabe)" = 1 ]' || fail "no dialog after the report"
sleep 1
[ "$(windows libration)" = 1 ] || fail "a second report came"
# The dialogs propose the defaults; Esc in the first one ends the program with code 0.
xdotool key --clearmodifiers Escape
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc in the dialog did not end the program"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code"
echo PASS
