#!/bin/sh
# MWIPS and per-module MFLOPS and MOPS of the three Whetstone builds: each round runs the
# three programs side by side without questions (about two minutes), each in a temporary
# folder of its own; the medians of the rounds are printed with the ratio of each build's
# figure to pannikplain's.
#
#   benchmarks/whetstone_medians.sh [path/to/bin] [rounds]
set -eu

bin=$(realpath "${1:-build/bin}")
rounds=${2:-3}
builds="pannikplain pannikfast pannikdoublefast"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

round=1
while [ "$round" -le "$rounds" ]; do
    for build in $builds; do
        mkdir -p "$work/$build/$round"
        (cd "$work/$build/$round" && "$bin/$build" N < /dev/null > screen.txt) &
    done
    wait
    for build in $builds; do
        # The spreadsheet row: MWIPS, N1, N2, N6 (MFLOPS), N5, N8, N4, N3, N7 (MOPS).
        grep '^Results  to  load  to  spreadsheet  *[0-9]' "$work/$build/$round/Whets.txt" |
            awk '{ for (i = 6; i <= 14; ++i) printf "%s ", $i; print "" }' >> "$work/$build/rows"
    done
    round=$((round + 1))
done

heads="MWIPS N1-MFLOPS N2-MFLOPS N6-MFLOPS N5-MOPS N8-MOPS N4-MOPS N3-MOPS N7-MOPS"
printf "median of %s rounds\n%-12s" "$rounds" "figure"
for build in $builds; do printf "%18s" "$build"; done
printf "%12s%12s\n" "fast/plain" "double/pl."
column=1
for head in $heads; do
    printf "%-12s" "$head"
    for build in $builds; do
        cut -d' ' -f$column "$work/$build/rows" | median > "$work/$build/median"
        printf "%18.3f" "$(cat "$work/$build/median")"
    done
    plain=$(cat "$work/pannikplain/median")
    printf "%12.2f%12.2f\n" "$(echo "$(cat "$work/pannikfast/median") $plain" | awk '{ print $1 / $2 }')" \
        "$(echo "$(cat "$work/pannikdoublefast/median") $plain" | awk '{ print $1 / $2 }')"
    column=$((column + 1))
done
for build in $builds; do
    printf "\n%s, every round:\n" "$build"
    cat "$work/$build/rows"
done
