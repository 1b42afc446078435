#!/bin/sh
# MWIPS and per-module MFLOPS and MOPS of the three Whetstone builds, as medians of
# interleaved runs, with each optimised build's figure over pannikplain's. Each CPU given runs
# its own series of rounds, one program at a time pinned to that CPU; a round runs the three
# builds one after the other, in an order that rotates from round to round, so every build
# sees the same share of the machine. Each run works in a temporary folder of its own, removed
# at the end. A real run takes about two minutes; the quick-clock builds (-q) take a second,
# and their rates, read on a clock that runs 100 times fast, are as good for the ratios.
#
#   benchmarks/whetstone_medians.sh [-q] [-c cpus] [folder of the programs] [rounds per CPU]
#
#   -q       the quick-clock builds (default folder build-test/quick-bin)
#   -c cpus  comma-separated CPUs, one series of rounds each (default: the last CPU)
set -eu

builds="pannikplain pannikfast pannikdoublefast"
script_usage="$0 [-q] [-c cpus] [folder] [rounds per CPU]"
. "$(dirname "$0")/interleaved_runs.sh"
run_all_rounds

for build in $builds; do
    for run in "$work/runs/$build".*; do
        # The spreadsheet row: MWIPS, N1, N2, N6 (MFLOPS), N5, N8, N4, N3, N7 (MOPS).
        grep '^Results  to  load  to  spreadsheet  *[0-9]' "$run/Whets.txt" |
            awk '{ for (i = 6; i <= 14; ++i) printf "%s ", $i; print "" }'
    done > "$work/$build.rows"
done
runs=$(wc -l < "$work/pannikplain.rows")

kind=real
[ "$quick" = 1 ] && kind="quick-clock"
heads="MWIPS N1-MFLOPS N2-MFLOPS N6-MFLOPS N5-MOPS N8-MOPS N4-MOPS N3-MOPS N7-MOPS"
printf "medians of %s %s runs per build, interleaved on CPU(s) %s\n%-12s" "$runs" "$kind" "$cpus" "figure"
for build in $builds; do printf "%18s" "$build"; done
printf "%12s%12s\n" "fast/plain" "double/pl."
column=1
for head in $heads; do
    printf "%-12s" "$head"
    for build in $builds; do
        cut -d' ' -f$column "$work/$build.rows" | median > "$work/$build.median"
        printf "%18.3f" "$(cat "$work/$build.median")"
    done
    plain=$(cat "$work/pannikplain.median")
    printf "%12.2f%12.2f\n" "$(echo "$(cat "$work/pannikfast.median") $plain" | awk '{ print $1 / $2 }')" \
        "$(echo "$(cat "$work/pannikdoublefast.median") $plain" | awk '{ print $1 / $2 }')"
    column=$((column + 1))
done
for build in $builds; do
    printf "\n%s, every run:\n" "$build"
    cat "$work/$build.rows"
done
