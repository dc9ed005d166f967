#!/bin/sh
# members.sh BUILD [N]: instructions of one frame, counted by callgrind over N frames (default 50)
# of each: a single star, the cluster as it was before members, the cluster with the grid line,
# and M67's members with the grid line (bench_members --frames); and, counted once each, the
# grid's first frame of a process and its first frame at another age.
set -e
b=${1:-build/default}
n=${2:-50}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$b/bench/bench_members" --frames "$n" 2>/dev/null
callgrind_annotate --inclusive=yes "$out" 2>/dev/null | awk -v n="$n" '
	/frame(single|alone|cluster|m67|first|second)\(int\) \[/ && !/=>/ {
		gsub(",", "", $1)
		match($0, /frame[a-z0-9]+/)
		f[substr($0, RSTART, RLENGTH)] = $1 / n
	}
	END {
		s = f["framesingle"]
		printf "%-40s %12s %6s\n", "frame", "instructions", "ratio"
		printf "%-40s %12d %6.2f\n", "a single star (1.0, step 0)", s, 1
		printf "%-40s %12d %6.2f\n", "the cluster at 3.47 Gyr, as before", f["framealone"], f["framealone"] / s
		printf "%-40s %12d %6.2f\n", "the cluster with the grid line", f["framecluster"], f["framecluster"] / s
		printf "%-40s %12d %6.2f\n", "M67: members and the grid line", f["framem67"], f["framem67"] / s
		printf "%-40s %12d %6.2f\n", "the grid, first frame (3.47 Gyr)", f["framefirst"] * n, f["framefirst"] * n / s
		printf "%-40s %12d %6.2f\n", "the grid, first frame at 708 Myr", f["framesecond"] * n, f["framesecond"] * n / s
	}'
