#!/bin/bash
# The table tool beside two peer libraries, each writing the same 19-column CSV for the same
# instants (COUNT of them, one a day from Julian Day 2451545), as whole processes: the runs are
# interleaved (ours on one thread, ours on all processors, then each peer, REPS times over) and
# the medians are printed, so that a busy machine slows all of them alike.
# The peers are npm packages installed outside this repository, for example
#   mkdir -p /tmp/peers && cd /tmp/peers && npm install astronomy-engine astronomia
# Usage: bench/peers_compare.sh LIBRATION_CLI [PEERS_DIR (default /tmp/peers)] [COUNT] [REPS]
set -u
cli="$1"
peers="${2:-/tmp/peers}"
count="${3:-20000}"
reps="${4:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v node >/dev/null; then
  echo "skipped: node is not installed"
  exit 0
fi
for package in astronomy-engine astronomia; do
  if [ ! -d "$peers/node_modules/$package" ]; then
    echo "skipped: $package is not installed in $peers"
    exit 0
  fi
done

names=("libration-cli --jobs 1" "libration-cli (all processors)" "astronomy-engine" "astronomia")
run() {
  case "$1" in
    0) "$cli" table --jd 2451545 --count "$count" --jobs 1 ;;
    1) "$cli" table --jd 2451545 --count "$count" ;;
    2) node "$here/peers.cjs" "$peers" astronomy-engine "$count" ;;
    3) node "$here/peers.cjs" "$peers" astronomia "$count" ;;
  esac
}

# Every program writes the same header and as many rows of as many columns.
for k in 0 1 2 3; do
  shape=$(run "$k" | awk -F, '{ n[NF]++ } END { for (f in n) printf "%d rows of %d columns ", n[f], f }')
  echo "${names[$k]}: $shape"
done

declare -a times
for ((r = 0; r < reps; ++r)); do
  for k in 0 1 2 3; do
    start=$(date +%s%N)
    run "$k" >/dev/null || exit 1
    end=$(date +%s%N)
    times[$k]="${times[$k]:-} $((end - start))"
  done
done

echo "instants: $count, whole processes, median of $reps interleaved runs (microseconds per instant)"
declare -a median
for k in 0 1 2 3; do
  median[$k]=$(echo ${times[$k]} | tr ' ' '\n' | sort -n | awk -v n="$count" '
    { v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                         printf "%.3f", m / 1000 / n }')
  printf "  %-32s %s\n" "${names[$k]}" "${median[$k]}"
done
awk -v a="${median[0]}" -v e="${median[2]}" -v m="${median[3]}" 'BEGIN {
  printf "ours on one thread: %.1f times faster than astronomy-engine, %.1f times astronomia\n",
         e / a, m / a }'
