#!/bin/sh
# harrowfast against harrowplain, kernel by kernel: every kernel's MFLOPS in each of the three
# parts and the overall statistics, as medians of interleaved runs. Each CPU given runs its own
# series of rounds, one program at a time pinned to that CPU, plain and optimised alternating
# (the first of a round alternates too), so both builds see the same share of the machine.
# Each run works in a temporary folder of its own, removed at the end. A real run takes about
# 8 minutes; the quick-clock builds (-q) take seconds, and their rates, read on a clock that
# runs 100 times fast, are as good for the ratios.
#
#   benchmarks/livermore_ratings.sh [-q] [-c cpus] [folder of the programs] [rounds per CPU]
#
#   -q       the quick-clock builds (default folder build-test/quick-bin)
#   -c cpus  comma-separated CPUs, one series of rounds each (default: the last CPU)
set -eu

builds="harrowplain harrowfast"
script_usage="$0 [-q] [-c cpus] [folder] [rounds per CPU]"
. "$(dirname "$0")/interleaved_runs.sh"
run_all_rounds

# Every kernel row of every part of one run: "part kernel MFLOPS". MFLOPS is the fourth field
# from the end of a row (MFLOPS, span, checksum, OK); from 10000 on it runs into the seconds
# before it ("5.0213183.20"), whose two decimals end that field.
kernel_rates() {
    awk '/^Calibrating part [0-9] of/ { part = $3 }
         part && /^ *[0-9]+ +[0-9]+ x *[0-9]+ / {
             rate = $(NF - 3)
             dot = index(rate, ".")
             if (index(substr(rate, dot + 1), ".")) rate = substr(rate, dot + 3)
             print part, $1, rate
         }' "$1/screen.txt"
}
# One overall statistic of one run: the figure after its label in the lines after "Overall".
overall() { sed -n '/^ *Overall$/,$p' "$1/screen.txt" | sed -n "s/^ *$2 *\([-0-9.inf]*\) *$/\1/p"; }

for build in $builds; do
    for run in "$work/runs/$build".*; do kernel_rates "$run"; done > "$work/$build.rates"
done
runs=$(ls -d "$work"/runs/harrowplain.* | wc -l)

kind=real
[ "$quick" = 1 ] && kind="quick-clock"
echo "$runs $kind runs per build, interleaved on CPU(s) $cpus; MFLOPS medians and fast/plain"
printf '%-4s %6s %12s %12s %8s\n' part kernel harrowplain harrowfast ratio
below=""
for part in 1 2 3; do
    kernel=1
    while [ "$kernel" -le 24 ]; do
        p=$(awk -v p="$part" -v k="$kernel" '$1 == p && $2 == k { print $3 }' "$work/harrowplain.rates" | median)
        f=$(awk -v p="$part" -v k="$kernel" '$1 == p && $2 == k { print $3 }' "$work/harrowfast.rates" | median)
        ratio=$(echo "$p $f" | awk '{ if ($1 > 0) printf "%.2f", $2 / $1; else printf "none" }')
        printf '%-4s %6s %12.2f %12.2f %8s\n' "$part" "$kernel" "$p" "$f" "$ratio"
        if [ "$ratio" = none ] || awk -v r="$ratio" 'BEGIN { exit !(r < 1.0) }'; then
            below="$below $part/$kernel($ratio)"
        fi
        kernel=$((kernel + 1))
    done
done
echo "below 1.0 (part/kernel):${below:- none}"

echo
echo "overall statistics in MFLOPS (medians)"
printf '%-16s %12s %12s %8s   %s\n' statistic harrowplain harrowfast ratio "single runs (plain; fast)"
for label in "Maximum   Rate" "Average   Rate" "Geometric Mean" "Harmonic  Mean" "Minimum   Rate"; do
    plain=""
    fast=""
    for run in "$work"/runs/harrowplain.*; do plain="$plain $(overall "$run" "$label")"; done
    for run in "$work"/runs/harrowfast.*; do fast="$fast $(overall "$run" "$label")"; done
    p=$(echo "$plain" | tr ' ' '\n' | grep . | median)
    f=$(echo "$fast" | tr ' ' '\n' | grep . | median)
    printf '%-16s %12.2f %12.2f %8.2f  %s;%s\n' "$label" "$p" "$f" "$(echo "$p $f" | awk '{ print $2 / $1 }')" \
        "$plain" "$fast"
done
