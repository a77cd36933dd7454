#!/bin/bash
# The system's text in libration-cli's reports follows the locale the same way in every
# command (table, extremes, limb, render), the render program's included: German under a German locale, English under C, under
# LC_MESSAGES=C and where LANGUAGE asks for English first (the C library's rule: LANGUAGE counts
# unless the messages locale is C; the characters are those of LC_CTYPE). A German locale is built in a
# private directory where the system has not generated one.
# Usage: system_text_test.sh LIBRATION_CLI
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" >/dev/null 2>&1
[ -d "$work/de_DE.UTF-8" ] || { echo "FAIL: localedef could not build de_DE.UTF-8"; exit 1; }
export LOCPATH="$work"

# The same failures in each command: a missing file (table's planetary files, render's output
# directory, limb's gazetteer), and a full disk under extremes' output.
declare -A text=(
  [german,missing]="Datei oder Verzeichnis nicht gefunden"
  [english,missing]="No such file or directory"
  [german,full]="Auf dem Gerät ist kein Speicherplatz mehr verfügbar"
  [english,full]="No space left on device"
)
commands=(
  "missing|$work/none/PLANETS.NDX|/dev/null|table --jd 2451545 --planet-dir $work/none"
  "missing|$work/none/x.gif|/dev/null|render --jd 2451545 --batches 1 --out $work/none/x.gif"
  "full|standard output|/dev/full|extremes --jd 2451545 --days 30"
  "missing|$work/none/features.txt|/dev/null|limb --jd 2451545 --gazetteer $work/none/features.txt"
)
status=0
while read -r vars language; do
  [ -z "$language" ] && continue
  [ "$vars" = - ] && vars=
  vars=${vars//,/ }
  for c in "${commands[@]}"; do
    IFS='|' read -r failure name out command <<<"$c"
    err=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u DISPLAY -u WAYLAND_DISPLAY \
      $vars "$cli" $command 2>&1 >"$out")
    code=$?
    expected="libration-cli: $name: ${text[$language,$failure]}"
    if [ "$err" != "$expected" ] || [ $code != 1 ]; then
      echo "FAIL: $vars $command: exit code $code, \"$err\", not \"$expected\""
      status=1
    fi
  done
done <<CASES
LANG=de_DE.UTF-8 german
LC_ALL=de_DE.UTF-8,LANG=C german
LC_MESSAGES=de_DE.UTF-8,LC_CTYPE=C.UTF-8 german
LANG=de_DE.UTF-8,LANGUAGE=de german
LANG=C english
- english
LANG=de_DE.UTF-8,LC_MESSAGES=C english
LC_ALL=C,LANG=de_DE.UTF-8 english
LANG=de_DE.UTF-8,LANGUAGE=en english
LANG=C,LANGUAGE=de english
CASES
[ $status = 0 ] && echo PASS
exit $status
