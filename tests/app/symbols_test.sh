#!/bin/bash
# The programs hold nothing that exists for the tests, and the libraries export no variable that
# can be written: all state is in objects that are passed.
# Usage: symbols_test.sh PROGRAM... -- LIBRARY...
set -u
status=0
programs=()
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do programs+=("$1"); shift; done
shift
for program in "${programs[@]}"; do
  found=$(nm -C "$program" 2>/dev/null | grep -i '::testing::' | head -5)
  [ -z "$found" ] || { echo "FAIL: $program holds test symbols:"; echo "$found"; status=1; }
done
for library in "$@"; do
  # Initialised (D), zero-initialised (B) and small (G, S) data with external linkage, but not
  # constants that hold addresses (.data.rel.ro, read-only once loaded); the exception-handling
  # references (DW.ref) and the sanitizers' own are the compiler's.
  found=$(nm -C --defined-only -f sysv "$library" 2>/dev/null |
    awk -F'|' '$3 ~ /^ *[BDGS] *$/ && $7 !~ /\.data\.rel\.ro/ { print $1 " (" $7 ")" }' |
    grep -v 'DW\.ref\.\|__odr_asan\|__asan\|__ubsan\|__sancov' | head -5)
  [ -z "$found" ] || { echo "FAIL: $library exports writable variables:"; echo "$found"; status=1; }
done
[ "$status" = 0 ] && echo PASS
exit "$status"
