# What the window program's end-to-end tests share; source it after xvfb_lib.sh.

# Ends the test with a message, and the program's own output where it was captured in
# $work/out.txt.
fail() {
  echo "FAIL: $*" >&2
  [ -n "${work:-}" ] && [ -f "$work/out.txt" ] && cat "$work/out.txt" >&2
  exit 1
}

# A picture file that exists and has stopped growing.
written() {
  [ -s "$1" ] || return 1
  local size
  size=$(stat -c %s "$1")
  sleep 0.3
  [ "$size" = "$(stat -c %s "$1")" ] && identify "$1" >/dev/null 2>&1
}
