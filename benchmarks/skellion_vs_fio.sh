#!/bin/sh
# The cost of one 4 KiB random read of skellion's Read form against fio (psync, randread,
# bs=4k) on the same data file, one copy and eight copies at once, as medians of interleaved
# rounds; then the system calls of a skellion Read run (strace -c -f): one positioned read per
# random read, no seek, and no sleep for a think time of 0. The data file is written by
# skellion's Write form and read from the page cache by both, so the figures are the cost of
# the calls, not of the disk. Everything is written to a temporary folder that is removed at
# the end. Needs fio; strace for the last part (neither is needed by CI).
#
#   benchmarks/skellion_vs_fio.sh [path/to/skellion] [rounds] [megabytes] [reads]
set -eu

program=$(realpath "${1:-build-test/bin/skellion}")
rounds=${2:-5}
megabytes=${3:-128}
reads=${4:-2000000}
copies=8
command -v fio >/dev/null || { echo "fio is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mean() { awk '{ s += $1 } END { print s / NR }'; }

# Microseconds per read of one skellion copy: a single transaction of $reads reads, timed
# by the program itself (its response time covers the reads only).
skellion_read() {
    nice "$program" R data "$1" 1 "log$1.txt" "$reads" 0 < /dev/null |
        sed -n 's/.* response *\([0-9.]*\) secs\..*/\1/p' | awk -v n="$reads" '{ print $1 * 1e6 / n }'
}

# Microseconds per read of each fio job: its run time over its reads.
fio_read() {
    nice fio --name=random --filename=data --rw=randread --bs=4k --ioengine=psync --invalidate=0 \
        --size="$file_bytes" --io_size=$((reads * 4096)) --number_ios="$reads" --norandommap \
        --numjobs="$1" --output-format=json |
        python3 -c "import json,sys
for j in json.load(sys.stdin)['jobs']: print(j['read']['runtime'] * 1000 / j['read']['total_ios'])"
}

"$program" W data "$megabytes" 15 write_log.txt < /dev/null > /dev/null
file_bytes=$(stat -c %s data)
cat data > /dev/null

: > ratio1; : > ratio8; : > sk1; : > sk8; : > fio1; : > fio8
round=1
while [ "$round" -le "$rounds" ]; do
    s1=$(skellion_read 1)
    f1=$(fio_read 1 | mean)
    user=1
    while [ "$user" -le "$copies" ]; do
        skellion_read "$user" > "copy$user" &
        user=$((user + 1))
    done
    wait
    s8=$(cat copy* | mean)
    f8=$(fio_read "$copies" | mean)
    echo "$s1" >> sk1; echo "$f1" >> fio1; echo "$s8" >> sk8; echo "$f8" >> fio8
    echo "$s1 $f1" | awk '{ print $1 / $2 }' >> ratio1
    echo "$s8 $f8" | awk '{ print $1 / $2 }' >> ratio8
    round=$((round + 1))
done

echo "data file $file_bytes bytes (skellion W $megabytes MB), $reads random reads of 4 KiB per copy, $rounds rounds"
for n in 1 8; do
    printf '%d cop%s  skellion %6.3f us/read  fio %6.3f us/read  ratio %.2f   (ratios: %s)\n' "$n" \
        "$([ "$n" = 1 ] && echo "y " || echo ies)" "$(median < "sk$n")" "$(median < "fio$n")" \
        "$(median < "ratio$n")" "$(tr '\n' ' ' < "ratio$n")"
done

if command -v strace >/dev/null; then
    transactions=20
    per_transaction=100
    strace -f -c -o calls.txt "$program" R data 1 "$transactions" strace_log.txt "$per_transaction" 0 \
        < /dev/null > /dev/null
    echo "strace -c -f of skellion R with $transactions transactions of $per_transaction reads, think time 0" \
        "($((transactions * per_transaction)) random reads):"
    for call in pread64 lseek read clock_nanosleep nanosleep; do
        awk -v c="$call" '$NF == c { n = $4 } END { printf "  %-16s %6d calls\n", c, n }' calls.txt
    done
else
    echo "strace is not installed: no count of system calls"
fi
