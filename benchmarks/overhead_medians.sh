#!/bin/sh
# The figures that the measured overheads feed, from two builds of the same programs (before and
# after a change): harrowfast's outer-loop overhead, its part calibrations (rounds and seconds),
# a few kernel rates, its overall statistics and how many repeat counts moved; tamblefast's and
# tambleplain's matgen costs, repetitions and MFLOPS averages. Medians of interleaved runs: each
# CPU given runs its own series of rounds, one program at a time pinned to that CPU, the builds
# taking turns in a rotating order. A round takes about 22 minutes with the real programs; the
# quick-clock builds (-q, folders of quick-bin) take seconds.
#
#   benchmarks/overhead_medians.sh [-q] [-c cpus] before_folder after_folder [rounds per CPU]
#
#   -q       the folders hold quick-clock builds (only the label of the report changes)
#   -c cpus  comma-separated CPUs, one series of rounds each (default: the last CPU)
set -eu

script_usage="$0 [-q] [-c cpus] before_folder after_folder [rounds per CPU]"
programs="harrowfast tamblefast tambleplain"
options=""
while getopts qc: option; do
    case $option in
    q) options="$options -q" ;;
    c) options="$options -c $OPTARG" ;;
    *) echo "usage: $script_usage" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || { echo "usage: $script_usage" >&2; exit 2; }
before=$(realpath "$1")
after=$(realpath "$2")
rounds=${3:-1}

# One folder of links, NAME.before and NAME.after, so that both builds run as builds of one folder.
links=$(mktemp -d)
builds=""
for program in $programs; do
    ln -s "$before/$program" "$links/$program.before"
    ln -s "$after/$program" "$links/$program.after"
    builds="$builds $program.before $program.after"
done
# Linpack writes its tables to standard error: kept beside the screen.
run_one=screen_and_errors_run
screen_and_errors_run() { # build cpu round
    mkdir -p "$work/runs/$1.$2.$3"
    (cd "$work/runs/$1.$2.$3" && pinned "$2" "$bin/$1" N < /dev/null > screen.txt 2> errors.txt)
}
# shellcheck disable=SC2086
set -- $options "$links" "$rounds"
. "$(dirname "$0")/interleaved_runs.sh"
bin=$1
rounds=$2
trap 'rm -rf "$work" "$links"' EXIT INT TERM
run_all_rounds

runs_of() { ls -d "$work/runs/$1".*; }
# The median over the runs of a build of what the command prints for one run's folder.
median_of() { # build command...
    build=$1
    shift
    for run in $(runs_of "$build"); do "$@" "$run"; done | median
}
ratio() { echo "$1 $2" | awk '{ if ($1 != 0) printf "%.3f", $2 / $1; else printf "none" }'; }
row() { # label before after
    printf '%-34s %14s %14s %8s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"
}

# Livermore: figures of one run (its folder is the last argument).
overhead() { sed -n 's/^Overhead for each loop *\([^ ]*\) seconds$/\1/p' "$1/screen.txt"; }
part_rounds() { awk -v p="$1" '/^Calibrating part/ { part = $3 } part == p && /^Loop count/ { n++ } END { print n }' "$2/screen.txt"; }
part_seconds() { awk -v p="$1" '/^Calibrating part/ { part = $3 } part == p && /^Loop count/ { s += $4 } END { print s }' "$2/screen.txt"; }
# MFLOPS and repeat count of a kernel: MFLOPS is the fourth field from the end (from 10000 on it
# runs into the seconds before it, whose two decimals end that field).
kernel_field() { # part kernel rate|repeats run
    awk -v p="$1" -v k="$2" -v what="$3" '
        /^Calibrating part [0-9] of/ { part = $3 }
        part == p && /^ *[0-9]+ +[0-9]+ x *[0-9]+ / && $1 == k {
            if (what == "repeats") { sub(/^x/, "", $3); print ($3 == "" ? $4 : $3); exit }
            rate = $(NF - 3)
            dot = index(rate, ".")
            if (index(substr(rate, dot + 1), ".")) rate = substr(rate, dot + 3)
            print rate
            exit
        }' "$4/screen.txt"
}
overall() { sed -n '/^ *Overall$/,$p' "$2/screen.txt" | sed -n "s/^ *$1 *\([-0-9.inf]*\) *$/\1/p"; }
# Linpack: the nth figure of a label in its results file.
linpack_figure() { sed -n "s/^$1 *\([-0-9.]*\)$/\1/p" "$3/Linpack.txt" | sed -n "$2p"; }

kind=real
[ "$quick" = 1 ] && kind=quick-clock
echo "$(runs_of harrowfast.before | wc -l) $kind runs per build, interleaved on CPU(s) $cpus; medians and after/before"
printf '%-34s %14s %14s %8s\n' figure before after ratio

echo "harrowfast"
b=$(median_of harrowfast.before overhead)
a=$(median_of harrowfast.after overhead)
row "overhead for each loop (s)" "$b" "$a"
for part in 1 2 3; do
    row "part $part calibration rounds" "$(median_of harrowfast.before part_rounds "$part")" \
        "$(median_of harrowfast.after part_rounds "$part")"
    row "part $part calibration seconds" "$(median_of harrowfast.before part_seconds "$part")" \
        "$(median_of harrowfast.after part_seconds "$part")"
done
# Rates of a few kernels, among them the shortest of part 3, where the overhead weighs most.
for kernel in 1/1 1/7 2/12 3/3 3/12 3/19 3/24; do
    part=${kernel%/*}
    k=${kernel#*/}
    row "part $part kernel $k MFLOPS" "$(median_of harrowfast.before kernel_field "$part" "$k" rate)" \
        "$(median_of harrowfast.after kernel_field "$part" "$k" rate)"
done
for label in "Average   Rate" "Geometric Mean" "Harmonic  Mean"; do
    row "overall $label" "$(median_of harrowfast.before overall "$label")" \
        "$(median_of harrowfast.after overall "$label")"
done
# Repeat counts: the after/before ratio of each kernel's median count, summed up over the 72
# kernels as a geometric mean (a systematic shift) and its range (mostly the noise of the short
# calibration rounds, which is large: compare two folders of the same build).
for part in 1 2 3; do
    k=1
    while [ "$k" -le 24 ]; do
        echo "$(median_of harrowfast.before kernel_field "$part" "$k" repeats) $(median_of harrowfast.after kernel_field "$part" "$k" repeats)"
        k=$((k + 1))
    done
done | awk '{ r = $2 / $1; s += log(r); if (NR == 1 || r < lo) lo = r; if (NR == 1 || r > hi) hi = r }
            END { printf "repeat counts after/before, geometric mean over %d kernels %.3f (range %.2f to %.2f)\n", NR, exp(s / NR), lo, hi }'

for program in tamblefast tambleplain; do
    echo "$program"
    for figure in "matgen 1 seconds" "matgen 2 seconds" "Repetitions"; do
        row "$figure" "$(median_of "$program.before" linpack_figure "$figure" 1)" \
            "$(median_of "$program.after" linpack_figure "$figure" 1)"
    done
    for set in 1 2; do
        row "MFLOPS average, set $set" "$(median_of "$program.before" linpack_figure Average "$set")" \
            "$(median_of "$program.after" linpack_figure Average "$set")"
    done
done
