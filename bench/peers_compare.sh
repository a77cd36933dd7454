#!/bin/bash
# The table tool beside two peer libraries on the same instants (20,000 by default, one a day
# from Julian Day 2451545), each as a whole process and, for the peers, also inside it.
# The peers are npm packages installed outside this repository, for example
#   mkdir -p /tmp/peers && cd /tmp/peers && npm install astronomy-engine astronomia
# Usage: bench/peers_compare.sh LIBRATION_CLI [PEERS_DIR (default /tmp/peers)] [COUNT]
set -u
cli="$1"
peers="${2:-/tmp/peers}"
count="${3:-20000}"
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

# Wall time of a command in microseconds per instant.
per_instant() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null || return 1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$count" 'BEGIN { printf "%.2f", ns / 1000 / n }'
}

echo "instants: $count, whole processes (microseconds per instant)"
echo "  libration-cli table --jobs 1   $(per_instant "$cli" table --jd 2451545 --count "$count" --jobs 1)"
echo "  libration-cli table (all cores) $(per_instant "$cli" table --jd 2451545 --count "$count")"
for package in astronomy-engine astronomia; do
  echo "  $package (node)$(printf '%*s' $((17 - ${#package})) '')$(per_instant node "$here/peers.cjs" "$peers" "$package" "$count")"
done
echo "inside the process:"
for package in astronomy-engine astronomia; do
  echo "  $(node "$here/peers.cjs" "$peers" "$package" "$count")"
done
