#!/bin/sh
# desktop.sh: the desktop viewer measured from outside, under a private Xvfb, against an empty
# GLUT window in the same run: time from launch to the first frame on screen, and the CPU time of
# the start-up and of 189 Right presses. Then one frame in Mesa against the same GL calls replayed
# and against its vertices alone (bench_calls), and the instruction counts of the heaviest frame
# and of the start frame under callgrind, which do not depend on the machine's load.
#
# Usage: sh bench/desktop.sh [--quick] [BUILD_DIR [RUNS]]
# BUILD_DIR is a build with VEVO_BENCH=ON (default: build/default); RUNS alternating launches of
# each program (default 10), of which the medians are shown. --quick runs every part once and
# briefly, to check that it still works (the test command's bench label): one launch of each,
# bench_calls on the start frame with 3 repetitions, callgrind on the start frame only.
set -eu
quick=0
if [ "${1:-}" = --quick ]; then
	quick=1
	shift
fi
build=${1:-build/default}
runs=${2:-10}
[ $quick = 0 ] || runs=1
probe=$build/bench/desktop_probe
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for i in $(seq 300); do [ -s "$tmp/display" ] && break; sleep 0.1; done
if ! [ -s "$tmp/display" ]; then
	echo "desktop.sh: Xvfb did not start" >&2
	exit 1
fi
DISPLAY=:$(cat "$tmp/display")
export DISPLAY

# The empty window clears to blue; the viewer's first frame ends with the yellow star at 623,489.
for i in $(seq "$runs"); do
	"$probe" 400 300 0000ff Right 189 "$build/bench/empty_glut" >>"$tmp/empty"
	"$probe" 623 489 ffff33 Right 189 "$build/vevo" >>"$tmp/vevo"
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
col() { awk -v c="$2" '{print $c}' "$tmp/$1" | median; }
for c in 1 2 3; do
	e=$(col empty $c)
	v=$(col vevo $c)
	case $c in
	1) what="first frame on screen, ms" ;;
	2) what="CPU of the start-up, ms" ;;
	3) what="CPU of 189 Right and ESC, ms" ;;
	esac
	echo "$what: viewer $v, empty window $e, ratio $(echo "$v $e" | awk '{printf "%.2f", $1 / $2}')"
done

echo "--- one frame in Mesa, off screen (bench_calls)"
if [ $quick = 1 ]; then
	"$build/bench/bench_calls" 1.0 0 1 3
	states="1.0 0 1"
else
	"$build/bench/bench_calls" 1.0 0 1 300
	"$build/bench/bench_calls"
	states="1.0 0 1
10.0 179 1"
fi

echo "--- instructions per frame, callgrind (llvmpipe on one thread: LP_NUM_THREADS=0)"
echo "$states" | while read -r state; do
	LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file="$tmp/cg" --toggle-collect='run_*' \
		"$build/bench/bench_calls" $state 1 >/dev/null 2>&1
	# With REPEATS 1 each way runs twice, once to warm the driver and once measured: half of
	# each inclusive count is one frame's.
	callgrind_annotate --inclusive=yes "$tmp/cg" 2>/dev/null |
		awk -v s="$state" '/run_(frame|replay|notext|points) \[/ && !n[$3]++ {
			gsub(",", "", $1); sub(/.*:/, "", $3); printf "%s %s: %d\n", s, $3, $1 / 2 }'
	callgrind_annotate --threshold=100 "$tmp/cg" 2>/dev/null |
		awk -v s="$state" '$0 ~ /[ \/]core\// && $0 !~ /=>/ { gsub(",", "", $1); t += $1 }
			END { printf "%s instructions of the core itself in one frame: %d\n", s, t / 2 }'
done
