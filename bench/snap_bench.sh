#!/bin/sh
# snap_bench.sh: vevo-snap's times and sizes: one snapshot from process start to file written
# against a process that only creates the same EGL context (bench/egl_only.cpp), runs
# interleaved so that both see the same load; then a whole life as PNGs and as one GIF.
# Usage: sh bench/snap_bench.sh BUILD_DIR [RUNS]   (a build with -DVEVO_BENCH=ON)
set -eu
build=${1:?usage: snap_bench.sh BUILD_DIR [RUNS]}
runs=${2:-20}
snap=$build/vevo-snap
base=$build/bench/egl_only
[ -x "$snap" ] && [ -x "$base" ] || { echo "build vevo-snap and egl_only in $build first" >&2; exit 2; }
tmp=$(mktemp -d /tmp/snap-bench.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# Milliseconds that a command takes, from fork to exit.
ms() {
	t0=$(date +%s%N)
	"$@" >/dev/null
	t1=$(date +%s%N)
	echo $(((t1 - t0) / 1000))
}
median() { sort -n | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000}'; }

"$base"; "$snap" --mass 1.0 --step 60 -o "$tmp/star.png" # warm the file cache
: >"$tmp/base"
: >"$tmp/snap"
i=0
while [ $i -lt "$runs" ]; do
	ms "$base" >>"$tmp/base"
	ms "$snap" --mass 1.0 --step 60 -o "$tmp/star.png" >>"$tmp/snap"
	i=$((i + 1))
done
b=$(median <"$tmp/base")
s=$(median <"$tmp/snap")
echo "median of $runs runs, ms: context only $b, one snapshot $s, ratio $(echo "$s $b" | awk '{printf "%.2f", $1 / $2}')"
echo "snapshot size: $(stat -c %s "$tmp/star.png") bytes (800x600 PNG)"

life() {
	t=$(ms "$snap" --mass 5.0 --life "$@")
	echo "$t" | awk '{printf "%.0f", $1 / 1000}'
}
tp=$(life -o "$tmp/frames")
pn=$(ls "$tmp/frames" | wc -l)
pb=$(du -cb "$tmp"/frames/*.png | tail -1 | cut -f1)
tg=$(life --gif "$tmp/life.gif")
gb=$(stat -c %s "$tmp/life.gif")
tc=$(life --csv "$tmp/life.csv")
echo "life of 5.0 solar masses ($pn steps): PNGs $tp ms, $pb bytes in all; GIF $tg ms, $gb bytes; CSV alone $tc ms"
