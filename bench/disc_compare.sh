#!/bin/bash
# The disc's pictures of two builds side by side: libration-cli render --view disc for a set of
# views (dates through a lunation, mirrored, zenith up, four sizes, both shadings, the grid and
# the mean limb), each written as GIF by both, then per view the disc's pixels (those within the
# disc's radius of its centre), how many differ, and the largest difference of grey level
# between two grey pixels (a pixel that is grey in one picture and an overlay colour in the
# other counts as differing, with no level).
# Usage: bench/disc_compare.sh BEFORE_CLI AFTER_CLI [DIR]
# Needs ImageMagick's convert and python3. Each build's pictures stay in DIR (a temporary
# directory by default, removed at the end).
set -u
before="$1"
after="$2"
dir="${3:-}"
keep=1
if [ -z "$dir" ]; then
  dir=$(mktemp -d)
  keep=0
fi
mkdir -p "$dir"
views=()
for k in 0 3 6 9 12 15 18 21 24 27; do
  views+=("--jd $(awk -v k="$k" 'BEGIN { printf "%.1f", 2461400.5 + k }') --size 1024x1024")
done
views+=(
  "--jd 2461406.5 --size 1024x1024 --shading flat"
  "--jd 2461418.5 --size 1024x1024 --shading flat"
  "--jd 2461409.5 --size 1024x1024 --flip x"
  "--jd 2461409.5 --size 1024x1024 --flip y"
  "--jd 2461409.5 --size 1024x1024 --flip xy"
  "--jd 2461412.75 --size 1024x1024 --observer 52.52,13.405,34 --orient zenith"
  "--jd 2461421.25 --size 1024x1024 --observer -33.9,18.4 --orient zenith --flip x"
  "--jd 2461403.5 --size 64x64"
  "--jd 2461403.5 --size 512x512"
  "--jd 2461403.5 --size 2048x2048"
  "--jd 2461415.5 --size 2048x2048 --shading flat --flip y"
  "--jd 2461409.5 --size 800x600"
  "--jd 2461409.5 --size 1024x1024 --grid 10"
  "--jd 2461409.5 --size 1024x1024 --mean"
  "--jd 2461424.5 --size 1024x1024 --grid 15 --mean --shading flat"
  "--jd 2461430.5 --size 1024x1024 --labels limb"
)
n=0
for v in "${views[@]}"; do
  n=$((n + 1))
  for side in before after; do
    cli="$before"
    [ "$side" = after ] && cli="$after"
    # shellcheck disable=SC2086
    "$cli" render --view disc $v --out "$dir/$side-$n.gif" >/dev/null || exit 1
    convert "$dir/$side-$n.gif" -depth 8 rgb:"$dir/$side-$n.rgb" || exit 1
  done
done
python3 - "$dir" "${views[@]}" <<'EOF'
import sys
directory, views = sys.argv[1], sys.argv[2:]
# The palette's grey levels: index i shows (i * 255 + 115) // 231 in each channel.
level = {(i * 255 + 115) // 231: i for i in range(232)}
total_disc = total_diff = 0
largest = 0
for n, view in enumerate(views, 1):
    size = view.split("--size ")[1].split()[0]
    w, h = (int(t) for t in size.split("x"))
    a = open(f"{directory}/before-{n}.rgb", "rb").read()
    b = open(f"{directory}/after-{n}.rgb", "rb").read()
    cx, cy, r = w / 2, h / 2, 0.45 * min(w, h)
    disc = diff = worst = 0
    other = 0
    for y in range(h):
        dy = y + 0.5 - cy
        for x in range(w):
            dx = x + 0.5 - cx
            o = 3 * (y * w + x)
            pa, pb = a[o:o + 3], b[o:o + 3]
            inside = dx * dx + dy * dy <= r * r
            disc += inside
            if pa == pb:
                continue
            if not inside:
                other += 1
                continue
            diff += 1
            if pa[0] == pa[1] == pa[2] and pb[0] == pb[1] == pb[2] and pa[0] in level and pb[0] in level:
                worst = max(worst, abs(level[pa[0]] - level[pb[0]]))
    total_disc += disc
    total_diff += diff
    largest = max(largest, worst)
    print(f"{view:70s} disc {disc:8d}  differ {diff:6d} ({100.0 * diff / disc:.4f} %)"
          f"  largest {worst}  outside the disc {other}")
print(f"all {len(views)} views: disc pixels {total_disc}, differ {total_diff} "
      f"({100.0 * total_diff / total_disc:.5f} %), largest grey-level difference {largest}")
EOF
[ "$keep" = 0 ] && rm -rf "$dir"
exit 0
