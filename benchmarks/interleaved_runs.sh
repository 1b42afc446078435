# Sourced by the benchmark scripts: the options, a temporary folder removed at the end ($work),
# interleaved pinned runs and the median of a column of numbers.
#
# A script sets, before it sources this file:
#   builds        the names of the runs that make up one round, in the order of the first round
#   script_usage  its usage line
# The classic benchmarks' scripts set nothing else: their options are [-q] [-c cpus] [folder]
# [rounds per CPU], each name in $builds is a program of the folder, and run r of program B on
# CPU c is "B N" in its own folder $work/runs/B.c.r. A script that runs anything else also sets:
#   run_one       a function "run_one name cpus round" that makes one run of the round; it is
#                 called with the CPUs to pin to and may pin with "pinned" below
#   cpu_series    "each" (the default): every CPU of -c runs its own series of rounds at the same
#                 time, one run at a time pinned to that CPU; "together": one series of rounds,
#                 each run pinned to all the CPUs of -c
#   default_cpus  the CPUs when -c is not given (default: the last CPU)
#   quick_form    0 when the script has no -q (default 1)
# and then reads its own positional arguments from "$@" (the options are gone) and sets rounds.
#
# The names take turns in a rotating order (the first of a round rotates too), so every run
# sees the same share of the machine.

quick=0
cpus=${default_cpus:-$(($(nproc) - 1))}
cpu_series=${cpu_series:-each}
if [ "${quick_form:-1}" = 1 ]; then option_letters=qc:; else option_letters=c:; fi
while getopts "$option_letters" option; do
    case $option in
    q) quick=1 ;;
    c) cpus=$OPTARG ;;
    *) echo "usage: $script_usage" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
case $cpus in
*[!0-9,]* | "" | ,* | *, | *,,*) echo "-c takes CPU numbers separated by commas, not \"$cpus\"" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Runs a command pinned to the CPUs $1.
pinned() {
    pin_to=$1
    shift
    taskset -c "$pin_to" "$@"
}

# The classic benchmarks: one run of program $1 without questions, pinned to CPU $2.
classic_run() { # program cpu round
    mkdir -p "$work/runs/$1.$2.$3"
    (cd "$work/runs/$1.$2.$3" && pinned "$2" "$bin/$1" N < /dev/null > screen.txt)
}

if [ -z "${run_one:-}" ]; then
    run_one=classic_run
    if [ "$quick" = 1 ]; then default_bin=build-test/quick-bin; else default_bin=build-test/bin; fi
    bin=$(realpath "${1:-$default_bin}")
    rounds=${2:-3}
fi

# The names in $builds rotated left by $1 places.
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

# One series of $rounds rounds on the CPUs $1; round r starts $2 + r places along the names.
run_series() { # cpus offset
    round=1
    while [ "$round" -le "$rounds" ]; do
        for build in $(rotated $(($2 + round))); do "$run_one" "$build" "$1" "$round"; done
        round=$((round + 1))
    done
}

run_all_rounds() {
    if [ "$cpu_series" = together ]; then
        run_series "$cpus" 0
    else
        for cpu in $(echo "$cpus" | tr ',' ' '); do
            run_series "$cpu" "$cpu" &
        done
        wait
    fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
