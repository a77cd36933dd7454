#!/bin/bash
# Two builds of libration-cli side by side: `best` for a feature from a place over DAYS days,
# the runs interleaved REPS times, medians of the wall time and their ratio.
# Usage: bench/best_compare.sh NEW_CLI OLD_CLI [DAYS (36525)] [REPS (5)] [FEATURE (Mare Orientale)]
#        [more best options; default --observer 52.52,13.405,34 --jd 2451545 --top 10000]
set -u
. "$(dirname "$0")/compare_lib.sh"
new="$1"
old="$2"
days="${3:-36525}"
reps="${4:-5}"
feature="${5:-Mare Orientale}"
shift $(($# < 5 ? $# : 5))
more=("$@")
[ ${#more[@]} = 0 ] && more=(--observer 52.52,13.405,34 --jd 2451545 --top 10000)
declare -a times
for ((r = 0; r < reps; ++r)); do
  for k in 0 1; do
    cli=$([ $k = 0 ] && echo "$new" || echo "$old")
    start=$(date +%s%N)
    "$cli" best "$feature" --days "$days" "${more[@]}" >/dev/null 2>&1 || exit 1
    end=$(date +%s%N)
    times[$k]="${times[$k]:-} $((end - start))"
  done
done
a=$(median "${times[0]}")
b=$(median "${times[1]}")
awk -v a="$a" -v b="$b" -v d="$days" -v r="$reps" -v f="$feature" 'BEGIN {
  printf "best %s, %s days, median of %d interleaved runs: new %.0f ms, old %.0f ms: %.2f times as fast\n",
         f, d, r, a / 1e6, b / 1e6, b / a }'
