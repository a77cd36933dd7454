#!/bin/bash
# libration-cli render against the window program: the s key's picture after N batches of a run
# in single-step mode, under an X server, and the render of the same run with no display at all
# are the same file byte for byte and the same picture pixel for pixel.
# Usage: render_test.sh BINARY_DIRECTORY (holding libration, libration.txt, libration-cli)
#        XVFB_LIB [WINDOW_PROGRAM]   (another window program to compare, by default the one there)
set -u
bin="$1"
. "$2"
. "$(dirname "${BASH_SOURCE[0]}")/app_lib.sh"
program="${3:-$bin/libration}"
batches=5

xvfb_start 1024x768x24 || fail "no Xvfb"
work="$(mktemp -d)"
trap 'xvfb_cleanup; rm -rf "$work"' EXIT
cp "$program" "$work/libration"
cp "$bin/libration.txt" "$work/"
cd "$work"

# The first run starts from the parameter file and runs on; e switches to single steps. Esc
# then starts a new run from the dialogs, which draws its layout and its first batch at once;
# from then on each key draws one batch, and s saves the screen before its tick's batch.
printf '1\n1\n1990\n1.00\n0.05\n' >params.txt
start_single_steps Eingabe
for value in 1 1 1990 1.00 0.05; do answer "$value"; done
visible Eingabe && fail "a dialog is still open after five values"
for i in $(seq 2 "$batches"); do key x; done
key s
wait_for 30 written libration01.gif || fail "s wrote no libration01.gif"
kill "$pid" 2>/dev/null

# The render, with no display of any kind.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/libration-cli" render --date 1.1.1990 \
  --time 1.00 --step 0.05 --batches "$batches" --out render.gif >"$work/out.txt" 2>&1 ||
  fail "render failed"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/libration-cli" render --date 1.1.1990 \
  --time 1.00 --step 0.05 --batches "$batches" --out render.png >"$work/out.txt" 2>&1 ||
  fail "render to PNG failed"
cmp libration01.gif render.gif || fail "the render's GIF differs from the s key's picture"
differing=$(compare -metric AE libration01.gif render.png null: 2>&1)
[ "$differing" = 0 ] || fail "$differing pixels of the PNG render differ from the s key's picture"
# One batch more or less is another picture: the comparison tells batches apart.
env -u DISPLAY -u WAYLAND_DISPLAY "$bin/libration-cli" render --date 1.1.1990 --time 1.00 \
  --batches $((batches - 1)) --out fewer.gif >"$work/out.txt" 2>&1 || fail "render failed"
cmp -s libration01.gif fewer.gif && fail "the picture after $((batches - 1)) batches is the same"
echo PASS
