# Shared by the bench/*_compare.sh scripts; sourced, not run.
# median "V1 V2 ...": the median of the numbers given (the mean of the middle two for an even
# count).
median() {
  echo "$1" | tr ' ' '\n' | sed '/^$/d' | sort -n |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
