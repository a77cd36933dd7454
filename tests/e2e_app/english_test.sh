#!/bin/bash
# The window program under an English locale: the dialogs, the help text, the layout's texts
# and --help in English. The s key's picture of a run in single steps is the English render's
# of the same run byte for byte, and not the German one; the help text above the first dialog
# is not the German one either.
# Usage: english_test.sh BINARY_DIRECTORY (holding libration, libration-cli and the translation)
#        XVFB_LIB   [SCREENSHOT=picture.png in the environment: the s key's picture, as PNG]
set -u
bin=$(cd "$1" && pwd)
. "$2"
. "$(dirname "${BASH_SOURCE[0]}")/app_lib.sh"
batches=17

# The English dialog's title.
answer_input() {
  wait_for 10 visible Input || fail "no dialog Input for the value $1"
  sleep 0.2
  xdotool type --delay 20 "$1"
  key Return
  local i
  for i in $(seq 1 50); do
    visible Input || break
    sleep 0.02
  done
}

help_region() {  # the top of the screen, where the help text stands, as a hash
  import -window root "$work/screen.png" 2>/dev/null
  convert "$work/screen.png" -crop 1024x260+0+0 +repage -format %# info:
}

xvfb_start 1024x768x24 || fail "no Xvfb"
work="$(mktemp -d)"
trap 'xvfb_cleanup; rm -rf "$work"' EXIT
# Without a help text in the current directory: the build's, German or English.
cp "$bin/libration" "$work/"
cd "$work"

LANG=en_US.UTF-8 "$bin/libration" --help | head -n 1 | grep -q "^Usage: libration" ||
  fail "libration --help is not English"
LANG=C "$bin/libration" --help | head -n 1 | grep -q "^Aufruf: libration" ||
  fail "libration --help is not German under C"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=en_US.UTF-8 "$bin/libration" 2>&1)
[ "$out" = "libration: no screen available (no X11 or Wayland session)" ] ||
  fail "without a display, under English: $out"

# The run starts from the parameter file; e switches to single steps, and Esc shows the help
# text and the dialogs of a new run, which then draws its layout and first batch, and each key
# one batch more.
printf '1\n1\n1990\n1.00\n0.05\n' >params.txt
# The German help text, to tell it from the English one.
LANG=C start_single_steps Eingabe
german_help=$(help_region)
key Escape
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done

export LANG=en_US.UTF-8
start_single_steps Input
visible Eingabe && fail "a German dialog under LANG=en_US.UTF-8"
english_help=$(help_region)
[ "$english_help" != "$german_help" ] || fail "the help text is the German one"
convert "$work/screen.png" -crop 1000x200+0+0 +repage -format %c histogram:info:- 2>/dev/null |
  awk 'index($0, " #000000 ") { n += $1 } END { exit !(n > 100) }' || fail "no help text shown"
for value in 1 1 1990 1.00 0.05; do answer_input "$value"; done
visible Input && fail "a dialog is still open after five values"
for i in $(seq 2 "$batches"); do key x; done
key s
wait_for 30 written libration01.gif || fail "s wrote no libration01.gif"
kill "$pid" 2>/dev/null

render() {  # language, file
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG="$1" "$bin/libration-cli" render \
    --date 1.1.1990 --time 1.00 --step 0.05 --batches "$batches" --out "$2" >"$work/out.txt" 2>&1 ||
    fail "render under $1 failed"
}
render en_US.UTF-8 english.gif
render C german.gif
cmp libration01.gif english.gif || fail "the s key's picture is not the English render's"
cmp -s english.gif german.gif && fail "the English picture is the German one"
[ -n "${SCREENSHOT:-}" ] && convert libration01.gif "$SCREENSHOT"
echo PASS
