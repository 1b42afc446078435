#!/bin/sh
# drossmere's nine rates at 4000, 256000 and 2048000 bytes, and its double copy form at
# 2048000 bytes (two arrays of 1,024,000 bytes) against mbw's single-thread copy of two
# arrays of 1 MiB, measured straight after drossmere's last form, so within a minute of it.
# mbw is installed with apt-get when it is missing (root needed; never needed by CI).
#
#   benchmarks/memory_vs_peer.sh [path/to/drossmere] [mbw iterations]
set -eu

program=$(realpath "${1:-build-test/bin/drossmere}")
iterations=${2:-20}
if ! command -v mbw >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q mbw >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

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
memcpy=$(median < memcpy.txt)
dumb=$(median < dumb.txt)
echo
echo "drossmere ended $finished, mbw ($iterations iterations of each method, 1 MiB arrays) ended $peer_done"
printf 'double copy at 2048000 bytes %9.1f MB/s\n' "$copy"
printf 'mbw memcpy  median %9.1f MB/s  ratio drossmere/mbw %.2f\n' "$memcpy" \
    "$(echo "$copy $memcpy" | awk '{ print $1 / $2 }')"
printf 'mbw dumb    median %9.1f MB/s  ratio drossmere/mbw %.2f\n' "$dumb" \
    "$(echo "$copy $dumb" | awk '{ print $1 / $2 }')"
