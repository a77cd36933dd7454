#!/bin/bash
# The window program's CPU time at its default speed, two builds measured alternately under Xvfb
# (bench/idle_cpu.sh, one after the other, ROUNDS times), so that a busy machine weighs on both.
# Usage: bench/idle_cpu_compare.sh BEFORE_BINARY_DIRECTORY AFTER_BINARY_DIRECTORY [ROUNDS] [SECONDS]
set -u
before="$1"
after="$2"
rounds="${3:-3}"
seconds="${4:-10}"
here="$(cd "$(dirname "$0")" && pwd)"
share() { bash "$here/idle_cpu.sh" "$1" "$seconds" | awk '/default speed/ { print $(NF - 4) }'; }
for i in $(seq 1 "$rounds"); do
  a=$(share "$before")
  b=$(share "$after")
  echo "round $i: before $a %, after $b %"
  echo "$a $b" >>"${TMPDIR:-/tmp}/idle_cpu_compare.$$"
done
awk '{ a += $1; b += $2; n++ } END {
  printf "mean: before %.2f %%, after %.2f %% of a core; after / before = %.2f\n", a / n, b / n, b / a }' \
  "${TMPDIR:-/tmp}/idle_cpu_compare.$$"
rm -f "${TMPDIR:-/tmp}/idle_cpu_compare.$$"
