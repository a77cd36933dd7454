#!/bin/bash
# tools/extract-gazetteer on a small export: the Moon's lines only, longitudes above 180 turned
# into negative ones without other changes, names kept byte for byte, sorted; a damaged line
# stops it with its line number and leaves the old output as it was.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tab=$'\t'
{
  echo "# Nomenclature for Solar system bodies"
  echo "# TRANSLATORS: (Moon); a comment"
  echo "Mars${tab}1${tab}_(\"Olympus Mons\",\"mons\")${tab}MO${tab}18.650000${tab}226.200000${tab}600"
  echo "Moon${tab}3685${tab}_(\"Mare Orientale\",\"mare\")${tab}ME${tab}-19.865500${tab}265.329700${tab}294.155"
  echo "Moon${tab}5381${tab}_(\"Schrödinger\",\"crater\")${tab}AA${tab}-74.732600${tab}132.925200${tab}316.388"
  echo "Moon${tab}7${tab}_(\"Edge\",\"crater\")${tab}AA${tab}0.000000${tab}180.000000${tab}10"
  echo "Moon${tab}8${tab}_(\"Across\",\"landing site name\")${tab}LF${tab}1.5${tab}359.9900${tab}0"
} >"$work/source.dat"
gzip -k "$work/source.dat"

python3 "$tool" "$work/source.dat.gz" "$work/out.txt" >/dev/null || fail "the tool failed"
grep -v '^#' "$work/out.txt" >"$work/rows"
printf '%s\n' \
  "Across${tab}landing site name${tab}1.5${tab}-0.01${tab}0" \
  "Edge${tab}crater${tab}0${tab}180${tab}10" \
  "Mare Orientale${tab}mare${tab}-19.8655${tab}-94.6703${tab}294.155" \
  "Schrödinger${tab}crater${tab}-74.7326${tab}132.9252${tab}316.388" >"$work/expected"
cmp -s "$work/rows" "$work/expected" || fail "rows: $(diff "$work/expected" "$work/rows")"
grep -q '^# .* 4 features\.$' "$work/out.txt" || fail "the header does not count 4 features"
grep -q 'planetarynames.wr.usgs.gov' "$work/out.txt" || fail "the header names no source"

cp "$work/out.txt" "$work/before.txt"
for damage in "Moon${tab}9${tab}_(\"Bad\",\"crater\")${tab}AA${tab}1.0${tab}2.0" \
  "Moon${tab}9${tab}Bad${tab}AA${tab}1.0${tab}2.0${tab}3" \
  "Moon${tab}9${tab}_(\"Bad\",\"crater\")${tab}AA${tab}91${tab}2.0${tab}3" \
  "Moon${tab}9${tab}_(\"Mare Orientale\",\"mare\")${tab}ME${tab}1${tab}2${tab}3"; do
  { cat "$work/source.dat"; echo "$damage"; } >"$work/damaged.dat"
  if python3 "$tool" "$work/damaged.dat" "$work/out.txt" 2>"$work/err"; then
    fail "accepted: $damage"
  fi
  grep -q "line 8" "$work/err" || fail "the error names no line: $(cat "$work/err")"
  cmp -s "$work/out.txt" "$work/before.txt" || fail "the old output changed after: $damage"
done
[ -z "$(find "$work" -name '.gazetteer-*')" ] || fail "a temporary file was left"
echo PASS
