#!/bin/sh
# Write and read rates of framboll against fio doing the same work: one file of SIZE MiB
# written sequentially in 64 KiB blocks, then read back PASSES times, through the page cache
# (fio: psync, bs=64k, no preallocation, no cache invalidation, no fsync, the file new each
# round, written by one run of fio and read by the next). Rounds alternate which of the two
# runs first; the ratios framboll / fio are the medians of the rounds' ratios. framboll's clock ticks in hundredths of a second, so its
# read rate per round is the size times the passes over the sum of their times.
#
# Then the system calls of `framboll 64 1` (1,024 blocks of 64 KiB) counted by strace -c -f:
# each block should be one write and, read back, one read.
#
# Everything is written to a temporary folder that is removed at the end. Needs fio and
# strace (not needed by CI): apt-get install -y fio strace.
#
#   benchmarks/framboll_vs_fio.sh [path/to/framboll] [rounds] [size_mib] [passes]
set -eu

program=$(realpath "${1:-build-test/bin/framboll}")
rounds=${2:-11}
size=${3:-1024}
passes=${4:-10}
command -v fio >/dev/null || { echo "fio is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_framboll() {
    rm -rf run && mkdir run && cd run
    "$program" "$size" "$passes" b < /dev/null > screen.txt
    results=$(ls J*b.txt)
    sed -n 's/^ *\([0-9.]*\) seconds for writing file .*/\1/p' "$results" |
        awk -v mib="$size" '{ print ($1 > 0 ? mib / $1 : mib / 0.01) }' >> ../fb_write
    sed -n 's/^ *\([0-9.]*\) seconds for read pass .*/\1/p' "$results" |
        awk -v mib="$size" '{ s += $1; n++ } END { print mib * n / (s > 0 ? s : 0.01) }' >> ../fb_read
    cd .. && rm -rf run
}

# Two runs of fio: a write job and a read job in one run would have fio lay the file out for
# the read job first, so that the write job only overwrote pages already in the cache.
fio_rate() {
    kind=$1
    shift
    fio --filename=fio.dat --size="${size}m" --bs=64k --ioengine=psync --direct=0 --fallocate=none \
        --invalidate=0 --end_fsync=0 --output-format=json --name="$kind" --rw="$kind" "$@" |
        python3 -c "import json, sys; print('%.1f' % (json.load(sys.stdin)['jobs'][0]['$kind']['bw_bytes'] / 1048576))"
}

run_fio() {
    rm -f fio.dat
    fio_rate write >> fio_write
    fio_rate read --loops="$passes" >> fio_read
    rm -f fio.dat
}

: > fb_write; : > fb_read; : > fio_write; : > fio_read
round=1
while [ "$round" -le "$rounds" ]; do
    if [ $((round % 2)) -eq 1 ]; then
        run_framboll; run_fio
    else
        run_fio; run_framboll
    fi
    round=$((round + 1))
done

echo "framboll against fio: $size MiB in 64 KiB blocks, $passes read passes, $rounds interleaved rounds (MB = 1048576 bytes)"
for kind in write read; do
    paste -d' ' "fb_$kind" "fio_$kind" | awk '{ print $1 / $2 }' > "ratio_$kind"
    printf '%-6s framboll %9.1f MB/s  fio %9.1f MB/s  ratio %.3f  (ratios of the rounds: %s)\n' "$kind" \
        "$(median < "fb_$kind")" "$(median < "fio_$kind")" "$(median < "ratio_$kind")" \
        "$(awk '{ printf "%.3f ", $1 }' "ratio_$kind")"
done

echo
if command -v strace >/dev/null; then
    mkdir calls && cd calls
    strace -c -f -o ../calls.txt "$program" 64 1 s < /dev/null > /dev/null
    cd ..
    writes=$(awk '$NF == "write" { print $4 }' calls.txt)
    reads=$(awk '$NF == "read" { print $4 }' calls.txt)
    echo "strace -c -f of framboll 64 1 (1024 blocks written, 1024 read back; the rest is the"
    echo "console, the results file and the loader): write ${writes:-0} calls, read ${reads:-0} calls"
    grep -E ' (write|read|openat|close)$' calls.txt
else
    echo "strace is not installed: no count of system calls"
fi
