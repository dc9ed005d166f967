#!/bin/sh
# snap_bench.sh: vevo-snap's times and sizes: one snapshot from process start to file written
# against a process that only creates the same EGL context (bench/egl_only.cpp), and the same
# snapshot with the cluster (and with three kept tracks too) against it, runs interleaved so that
# all see the same load, and so M67's members with the model's cluster at its published age;
# then a whole life as PNGs and as one GIF.
# Usage: sh bench/snap_bench.sh BUILD_DIR [RUNS]   (a build with -DVEVO_BENCH=ON)
set -eu
build=${1:?usage: snap_bench.sh BUILD_DIR [RUNS]}
runs=${2:-20}
snap=$build/vevo-snap
base=$build/bench/egl_only
[ -x "$snap" ] && [ -x "$base" ] || { echo "build vevo-snap and egl_only in $build first" >&2; exit 2; }
tmp=$(mktemp -d /tmp/snap-bench.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# "wall cpu" in microseconds for one run of a command, from fork to exit; cpu is user + system
# time of the process and its threads (GNU time), "-" where that is not installed.
run() {
	if [ -x /usr/bin/time ]; then
		/usr/bin/time -f "%e %U %S" -o "$tmp/t" "$@" >/dev/null
		awk '{printf "%d %d\n", $1 * 1e6, ($2 + $3) * 1e6}' "$tmp/t"
	else
		t0=$(date +%s%N)
		"$@" >/dev/null
		t1=$(date +%s%N)
		echo "$(((t1 - t0) / 1000)) -"
	fi
}
ms() { run "$@" | awk '{print $1}'; }
median() { sort -n | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000}'; }

"$base"; "$snap" --mass 1.0 --step 60 -o "$tmp/star.png" # warm the file and shader caches
: >"$tmp/base"
: >"$tmp/table"
: >"$tmp/snap"
: >"$tmp/cluster"
: >"$tmp/kept"
: >"$tmp/real"
i=0
while [ $i -lt "$runs" ]; do
	run "$base" >>"$tmp/base"
	# The table alone: it needs no context, as it draws no frame.
	run "$snap" --mass 1.0 --life --csv "$tmp/t.csv" >>"$tmp/table"
	run "$snap" --mass 1.0 --step 60 -o "$tmp/star.png" >>"$tmp/snap"
	run "$snap" --mass 1.0 --step 60 --cluster -o "$tmp/cluster.png" >>"$tmp/cluster"
	run "$snap" --mass 1.0 --step 60 --cluster --keep 2.5,5.0,10.0 -o "$tmp/kept.png" >>"$tmp/kept"
	run "$snap" --real m67 --cluster -o "$tmp/real.png" >>"$tmp/real"
	i=$((i + 1))
done
for col in 1 2; do
	[ $col = 1 ] && what="wall" || what="CPU"
	[ $col = 2 ] && [ ! -x /usr/bin/time ] && break
	b=$(cut -d' ' -f$col "$tmp/base" | median)
	f=$(cut -d' ' -f$col "$tmp/table" | median)
	s=$(cut -d' ' -f$col "$tmp/snap" | median)
	c=$(cut -d' ' -f$col "$tmp/cluster" | median)
	k=$(cut -d' ' -f$col "$tmp/kept" | median)
	r=$(cut -d' ' -f$col "$tmp/real" | median)
	echo "median of $runs runs, $what ms: context only $b; the table alone (no context) $f; one snapshot $s, ratio to context only $(echo "$s $b" | awk '{printf "%.2f", $1 / $2}')"
	echo "median of $runs runs, $what ms: the snapshot with --cluster $c, ratio to the snapshot $(echo "$c $s" | awk '{printf "%.2f", $1 / $2}'); with --cluster and three --keep $k, ratio $(echo "$k $s" | awk '{printf "%.2f", $1 / $2}')"
	echo "median of $runs runs, $what ms: --real m67 --cluster $r, ratio to the snapshot $(echo "$r $s" | awk '{printf "%.2f", $1 / $2}')"
done
echo "snapshot size: $(stat -c %s "$tmp/star.png") bytes (800x600 PNG)"
echo "load average before the life runs: $(cut -d' ' -f1-3 /proc/loadavg)"

life() {
	ms "$snap" --mass 5.0 --life "$@" | awk '{printf "%.0f", $1 / 1000}'
}
tp=$(life -o "$tmp/frames")
pn=$(ls "$tmp/frames" | wc -l)
pb=$(du -cb "$tmp"/frames/*.png | tail -1 | cut -f1)
tg=$(life --gif "$tmp/life.gif")
gb=$(stat -c %s "$tmp/life.gif")
tc=$(life --csv "$tmp/life.csv")
echo "life of 5.0 solar masses ($pn steps): PNGs $tp ms, $pb bytes in all; GIF $tg ms, $gb bytes; CSV alone $tc ms"
