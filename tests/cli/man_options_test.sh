#!/usr/bin/env bash
# Every option that libration-cli --help lists is in the man page, and the other way round
# (the page's "--name value" stands for any option).
set -euo pipefail
cli=$1
page=$2
help_options=$("$cli" --help | grep -oE -- '(^|[ [(|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u)
# In the page's source a minus is written \-.
page_options=$(sed 's/\\-/-/g' "$page" | grep -oE -- '(^|[ [(|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u)
missing=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
extra=$(comm -13 <(echo "$help_options") <(echo "$page_options") | grep -vxF -- '--name' || true)
if [ -n "$missing" ] || [ -n "$extra" ]; then
  echo "FAIL: options of --help missing from the man page: ${missing:-none}; options of the page not in --help: ${extra:-none}"
  exit 1
fi
echo "PASS: $(echo "$help_options" | wc -l) options"
