#!/bin/sh
# drossmere's nine rates at 4000, 256000 and 2048000 bytes, and its double copy form at
# 2048000 bytes (two arrays of 1,024,000 bytes) against mbw's single-thread copies of two
# arrays of 1 MiB, measured straight after drossmere's last form, so within a minute of it.
# Also the time of one dependent double add on this machine: the double sum form is one
# chain of such adds, so it reads at most 16 bytes per add latency.
# mbw is installed with apt-get when it is missing (root needed; never needed by CI).
#
#   benchmarks/memory_vs_peer.sh [path/to/drossmere] [mbw iterations]
set -eu

program=$(realpath "${1:-build-test/bin/drossmere}")
iterations=${2:-2000}
if ! command -v mbw >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q mbw >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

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
add_ns=$(for round in 1 2 3 4 5; do ./add_latency 1 | cut -d' ' -f1; done | median)

# About ten minutes; the final key pause returns at once at the end of standard input.
"$program" < /dev/null > screen.txt
finished=$(date +%T)

# MB/s (1,000,000 bytes) of every mbw iteration of one method: mbw prints MiB/s.
mbw_rates() {
    mbw -q -n "$iterations" -t "$1" 1 | grep -v '^AVG' |
        sed -n 's/.*Copy: *\([0-9.]*\) MiB\/s.*/\1/p' | awk '{ printf "%.1f\n", $1 * 1.048576 }'
}
mbw_rates 0 > memcpy.txt
mbw_rates 1 > dumb.txt
mbw_rates 2 > mcblock.txt
peer_done=$(date +%T)

echo "drossmere MB/s (MB = 1,000,000 bytes read), from its screen lines:"
printf '%-22s %10s %10s %10s\n' form 4000 256000 2048000
for form in 1 2 3 4 5 6 7 8 9; do
    label=$(sed -n "$((4 + form))p" screen.txt | cut -c1-21)
    rates=""
    for size in 4000 256000 2048000; do
        # Fields: label (two words), passes, x, N, bytes, seconds, rate, Result.
        rate=$(awk -v size="$size" -v form="$form" '$4 == "x" && $6 == size && ++seen == form { print $8 }' screen.txt)
        rates="$rates $(printf '%10s' "$rate")"
    done
    printf '%-22s%s\n' "$label" "$rates"
done

copy=$(awk '$4 == "x" && $6 == 2048000 && ++seen == 7 { print $8 }' screen.txt)
echo
printf 'one dependent double add %.3f ns (median of 5): form 1 at one element per add %.0f MB/s\n' "$add_ns" \
    "$(echo "$add_ns" | awk '{ print 16e3 / $1 }')"
echo "drossmere ended $finished; mbw ($iterations iterations of each method, 1 MiB arrays) ended $peer_done"
printf 'double copy at 2048000 bytes %9.1f MB/s\n' "$copy"
for method in memcpy dumb mcblock; do
    peer=$(median < "$method.txt")
    printf 'mbw %-8s median %9.1f MB/s  ratio drossmere/mbw %.2f\n' "$method" "$peer" \
        "$(echo "$copy $peer" | awk '{ print $1 / $2 }')"
done
