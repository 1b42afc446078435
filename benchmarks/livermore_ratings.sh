#!/bin/sh
# Overall MFLOPS statistics of harrowplain and harrowfast: each build run the given number of
# times without questions, all runs side by side (one core each, about 8 minutes), each in a
# temporary folder of its own that is removed at the end. Prints the median of every overall
# statistic per build, the optimised-to-plain ratio of each median, and the single figures.
#
#   benchmarks/livermore_ratings.sh [folder of the programs] [runs per build]
set -eu

bin=$(realpath "${1:-build-test/bin}")
runs=${2:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

run=1
while [ "$run" -le "$runs" ]; do
    for build in harrowplain harrowfast; do
        mkdir "$work/$build.$run"
        (cd "$work/$build.$run" && "$bin/$build" N < /dev/null > screen.txt) &
    done
    run=$((run + 1))
done
wait

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One overall statistic of one run: the figure after its label in the lines after "Overall".
overall() { sed -n '/^ *Overall$/,$p' "$1/screen.txt" | sed -n "s/^ *$2 *\([-0-9.inf]*\) *$/\1/p"; }

echo "$runs runs per build, side by side; overall statistics in MFLOPS (medians)"
printf '%-16s %12s %12s %8s   %s\n' statistic harrowplain harrowfast ratio "single runs (plain; fast)"
for label in "Maximum   Rate" "Average   Rate" "Geometric Mean" "Harmonic  Mean" "Minimum   Rate"; do
    plain=""
    fast=""
    run=1
    while [ "$run" -le "$runs" ]; do
        plain="$plain $(overall "$work/harrowplain.$run" "$label")"
        fast="$fast $(overall "$work/harrowfast.$run" "$label")"
        run=$((run + 1))
    done
    p=$(echo "$plain" | tr ' ' '\n' | grep . | median)
    f=$(echo "$fast" | tr ' ' '\n' | grep . | median)
    printf '%-16s %12.2f %12.2f %8.2f  %s;%s\n' "$label" "$p" "$f" "$(echo "$p $f" | awk '{ print $2 / $1 }')" \
        "$plain" "$fast"
done
