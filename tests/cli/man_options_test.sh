#!/usr/bin/env bash
# Every option that libration-cli --help lists is in the man page, and the other way round
# (the page's "--name value" stands for any option); and each command's synopsis in the page
# names the options of that command's own usage lines, and no others.
set -euo pipefail
cli=$1
page=$2
options() { grep -oE -- '(^|[ [(|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u; }
help_options=$("$cli" --help | options)
# In the page's source a minus is written \-.
plain_page=$(sed 's/\\-/-/g' "$page")
page_options=$(echo "$plain_page" | options)
missing=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
extra=$(comm -13 <(echo "$help_options") <(echo "$page_options") | grep -vxF -- '--name' || true)
if [ -n "$missing" ] || [ -n "$extra" ]; then
  echo "FAIL: options of --help missing from the man page: ${missing:-none}; options of the page not in --help: ${extra:-none}"
  exit 1
fi
synopsis=$(echo "$plain_page" | sed -n '/^\.SH SYNOPSIS/,/^\.SH DESCRIPTION/p')
commands=$("$cli" --help | sed -n 's/^usage: libration-cli \([a-z]*\).*/\1/p')
[ -n "$commands" ] || { echo "FAIL: no command in --help"; exit 1; }
failed=0
for command in $commands; do
  # The usage lines: up to the first empty line of the command's help. sed reads the whole help,
  # so that the command never writes into a closed pipe (which ends it by SIGPIPE).
  usage=$("$cli" "$command" --help | sed -n '1,/^$/p' | options)
  # The page's synopsis blocks of the command, each from ".B libration-cli COMMAND" to ".br".
  listed=$(echo "$synopsis" | awk -v c="$command" '
    /^\.br/ { inside = 0 }
    $0 == ".B libration-cli " c || index($0, ".B libration-cli " c " ") == 1 { inside = 1 }
    inside' | options)
  if [ "$usage" != "$listed" ]; then
    echo "FAIL: $command: usage lines name $(echo $usage), the synopsis $(echo $listed)"
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
echo "PASS: $(echo "$help_options" | wc -l) options, the synopses of $(echo $commands)"
