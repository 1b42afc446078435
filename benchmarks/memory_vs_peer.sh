#!/bin/sh
# drossmere's nine rates at 4000, 256000 and 2048000 bytes, and its double copy form at
# 2048000 bytes (two arrays of 1,024,000 bytes) against mbw's single-thread copies of two
# arrays of 1 MiB, measured next to drossmere's runs, so within minutes of its last form.
# Also the time of one dependent double add on this machine: the double sum form is one
# chain of such adds, so it reads at most 16 bytes per add latency.
# drossmere and mbw take turns in ROUNDS interleaved rounds (default 1; mbw first in odd
# rounds), all pinned to the same CPUs; the figures are medians over the rounds (mbw's: over all its iterations), and each
# ratio drossmere/mbw is the median of the rounds' ratios.
# mbw is installed with apt-get when it is missing (root needed; never needed by CI).
#
#   benchmarks/memory_vs_peer.sh [-c cpus] [path/to/drossmere] [mbw iterations] [rounds]
#
#   -c cpus  comma-separated CPUs that every run is pinned to (default: the last)
set -eu

builds="drossmere mbw"
script_usage="$0 [-c cpus] [path/to/drossmere] [mbw iterations] [rounds]"
run_one=memory_run
cpu_series=together
quick_form=0
. "$(dirname "$0")/interleaved_runs.sh"

program=$(realpath "${1:-build-test/bin/drossmere}")
iterations=${2:-2000}
rounds=${3:-1}
if ! command -v mbw >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q mbw >/dev/null
fi

cd "$work"

# A chain of dependent double adds; without -ffast-math the compiler keeps it in order.
cat > add_latency.cpp <<'SOURCE'
#include <chrono>
#include <cstdio>
#include <cstdlib>
int main(int argc, char** argv)
{
    const long adds = 1000000000;
    double step = argc > 1 ? std::atof(argv[1]) : 1.0, s = 0.0;
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < adds; ++i) {
        s = s + step;
    }
    std::chrono::duration<double> t = std::chrono::steady_clock::now() - t0;
    std::printf("%.4f %.0f\n", t.count() / adds * 1e9, s);
}
SOURCE
g++ -O2 -march=native -ffp-contract=off add_latency.cpp -o add_latency
add_ns=$(for run in 1 2 3 4 5; do pinned "$cpus" ./add_latency 1 | cut -d' ' -f1; done | median)

# MB/s (1,000,000 bytes) of every mbw iteration of one method: mbw prints MiB/s.
mbw_rates() {
    pinned "$cpus" mbw -q -n "$iterations" -t "$1" 1 | grep -v '^AVG' |
        sed -n 's/.*Copy: *\([0-9.]*\) MiB\/s.*/\1/p' | awk '{ printf "%.1f\n", $1 * 1.048576 }'
}

# drossmere's rate at one size and form (1 to 9) from a screen file. Fields: label (two
# words), passes, x, N, bytes, seconds, rate, Result.
rate_of() { # screen size form
    awk -v size="$2" -v form="$3" '$4 == "x" && $6 == size && ++seen == form { print $8 }' "$1"
}

memory_run() { # name cpus round
    case $1 in
    drossmere)
        # About ten minutes; the final key pause returns at once at the end of standard input.
        pinned "$2" "$program" < /dev/null > "screen$3.txt"
        date +%T > drossmere_end ;;
    mbw)
        for method in 0 1 2; do mbw_rates "$method" > "mbw$method.$3.txt"; done
        date +%T > mbw_end ;;
    esac
}
run_all_rounds
finished=$(cat drossmere_end)
peer_done=$(cat mbw_end)
cat mbw0.*.txt > memcpy.txt
cat mbw1.*.txt > dumb.txt
cat mbw2.*.txt > mcblock.txt

echo "drossmere MB/s (MB = 1,000,000 bytes read), from its screen lines, medians of $rounds run(s):"
printf '%-22s %10s %10s %10s\n' form 4000 256000 2048000
for form in 1 2 3 4 5 6 7 8 9; do
    label=$(sed -n "$((4 + form))p" screen1.txt | cut -c1-21)
    rates=""
    for size in 4000 256000 2048000; do
        rate=$(for screen in screen*.txt; do rate_of "$screen" "$size" "$form"; done | median)
        rates="$rates $(printf '%10s' "$rate")"
    done
    printf '%-22s%s\n' "$label" "$rates"
done

round=1
while [ "$round" -le "$rounds" ]; do
    rate_of "screen$round.txt" 2048000 7
    round=$((round + 1))
done > copy.txt
echo
printf 'one dependent double add %.3f ns (median of 5): form 1 at one element per add %.0f MB/s\n' "$add_ns" \
    "$(echo "$add_ns" | awk '{ print 16e3 / $1 }')"
echo "$rounds interleaved round(s) pinned to CPU(s) $cpus; the last drossmere run ended $finished,"
echo "the last mbw run ($iterations iterations of each method, 1 MiB arrays) ended $peer_done"
printf 'double copy at 2048000 bytes %9.1f MB/s\n' "$(median < copy.txt)"
method_no=0
for method in memcpy dumb mcblock; do
    round=1
    while [ "$round" -le "$rounds" ]; do
        echo "$(sed -n "${round}p" copy.txt) $(median < "mbw$method_no.$round.txt")" | awk '{ print $1 / $2 }'
        round=$((round + 1))
    done > "ratio_$method.txt"
    printf 'mbw %-8s median %9.1f MB/s  ratio drossmere/mbw %.2f\n' "$method" "$(median < "$method.txt")" \
        "$(median < "ratio_$method.txt")"
    method_no=$((method_no + 1))
done
