# Sourced by the classic benchmarks' scripts, after they set $builds and $script_usage: the
# options ([-q] [-c cpus] [folder] [rounds per CPU]), a temporary folder removed at the end,
# the interleaved runs and the median of a column of numbers.
#
# Each CPU runs its own series of rounds, one program at a time pinned to that CPU; the builds
# take turns in a rotating order (the first of a round rotates too), so every build sees the
# same share of the machine. Run r of build B on CPU c works in $work/runs/B.c.r.

quick=0
cpus=$(($(nproc) - 1))
while getopts qc: option; do
    case $option in
    q) quick=1 ;;
    c) cpus=$OPTARG ;;
    *) echo "usage: $script_usage" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ "$quick" = 1 ]; then default_bin=build-test/quick-bin; else default_bin=build-test/bin; fi
bin=$(realpath "${1:-$default_bin}")
rounds=${2:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

one_run() { # build cpu round
    mkdir -p "$work/runs/$1.$2.$3"
    (cd "$work/runs/$1.$2.$3" && taskset -c "$2" "$bin/$1" N < /dev/null > screen.txt)
}

# The builds rotated left by $1 places.
rotated() {
    set -- "$1" $builds
    shift_by=$(($1 % ($# - 1)))
    shift
    i=0
    while [ "$i" -lt "$shift_by" ]; do
        first=$1
        shift
        set -- "$@" "$first"
        i=$((i + 1))
    done
    echo "$@"
}

run_all_rounds() {
    for cpu in $(echo "$cpus" | tr ',' ' '); do
        (
            round=1
            while [ "$round" -le "$rounds" ]; do
                for build in $(rotated $((round + cpu))); do one_run "$build" "$cpu" "$round"; done
                round=$((round + 1))
            done
        ) &
    done
    wait
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
