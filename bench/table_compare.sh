#!/bin/bash
# Two builds of libration-cli side by side: `table` of COUNT rows on JOBS threads (1 by
# default; 0 for all processors), the runs interleaved REPS times, medians of the wall time.
# Usage: bench/table_compare.sh NEW_CLI OLD_CLI [COUNT (100000)] [JOBS (1)] [REPS (7)]
#        [extra table options, e.g. --observer 52.5,13.4,34]
set -u
. "$(dirname "$0")/compare_lib.sh"
new="$1"
old="$2"
count="${3:-100000}"
jobs="${4:-1}"
reps="${5:-7}"
shift $(($# < 5 ? $# : 5))
jobsOption=()
[ "$jobs" != 0 ] && jobsOption=(--jobs "$jobs")
declare -a times
for ((r = 0; r < reps; ++r)); do
  for k in 0 1; do
    cli=$([ $k = 0 ] && echo "$new" || echo "$old")
    start=$(date +%s%N)
    "$cli" table --jd 2451545 --count "$count" "${jobsOption[@]}" "$@" >/dev/null || exit 1
    end=$(date +%s%N)
    times[$k]="${times[$k]:-} $((end - start))"
  done
done
a=$(median "${times[0]}")
b=$(median "${times[1]}")
awk -v a="$a" -v b="$b" -v n="$count" -v j="$jobs" -v r="$reps" 'BEGIN {
  printf "%d rows, jobs %s, median of %d interleaved runs: new %.1f ms (%.3f us a row), old %.1f ms (%.3f us a row): %.2f times\n",
         n, j == 0 ? "all" : j, r, a / 1e6, a / 1e3 / n, b / 1e6, b / 1e3 / n, b / a }'
