#!/bin/bash
# The output formats side by side: libration-cli table of COUNT rows as CSV and as JSON, output
# thrown away, the runs interleaved REPS times; medians of the wall time and the largest
# resident memory of each (the JSON document is written as a stream, so its memory stays that
# of the CSV however many rows).
# Usage: bench/format_compare.sh CLI [COUNT (1000000)] [JOBS (0: all processors)] [REPS (7)]
set -u
. "$(dirname "$0")/compare_lib.sh"
cli="$1"
count="${2:-1000000}"
jobs="${3:-0}"
reps="${4:-7}"
jobsOption=()
[ "$jobs" != 0 ] && jobsOption=(--jobs "$jobs")
declare -a times memory
formats=(csv json)
for ((r = 0; r < reps; ++r)); do
  for k in 0 1; do
    start=$(date +%s%N)
    kb=$( { /usr/bin/time -f %M "$cli" table --jd 2451545 --step 0.001 --count "$count" \
      "${jobsOption[@]}" --format "${formats[$k]}" >/dev/null; } 2>&1) || exit 1
    end=$(date +%s%N)
    times[$k]="${times[$k]:-} $((end - start))"
    memory[$k]="${memory[$k]:-} $kb"
  done
done
csv=$(median "${times[0]}")
json=$(median "${times[1]}")
echo "table, $count rows, jobs ${jobs/#0/all}, median of $reps:"
echo "  csv:  $((csv / 1000000)) ms, $(median "${memory[0]}") KB resident"
echo "  json: $((json / 1000000)) ms, $(median "${memory[1]}") KB resident"
awk -v a="$json" -v b="$csv" 'BEGIN { printf "  json / csv: %.2f\n", a / b }'
