#!/bin/sh
# The cost of one random read of skellion's Read form against two floors reading the same
# data file: a plain loop of system calls (compiled here) and fio (psync, randread, bs=4k),
# one copy pinned to the CPUs of -c and COPIES copies at once (not pinned), as medians of
# interleaved rounds; then the system calls of a skellion Read run (strace -c -f): one
# positioned read per random read, no seek, and no sleep for a think time of 0.
#
# skellion's calls (found with strace): one pread64(2) of 4095 bytes at a multiple of 4096
# per random read. The plain loop makes the same calls at the same offsets (the same
# generator and seed, the same record count from the file's length), into a page-aligned
# buffer, and does the same work on each record read: it looks for a line end in what was
# read and ends the text there. skellion is timed by its own response time (a single
# transaction of READS reads, think time 0: the reads only), the loop by a nanosecond clock
# around its reads, fio by its run time over its reads.
#
# The data file is written by skellion's Write form and read from the page cache by all
# three, so the figures are the cost of the calls, not of the disk. The ratios printed are
# speed ratios: the floor's microseconds per read over skellion's (1 = as fast as the floor,
# below 1 slower). Everything is written to a temporary folder that is removed at the end.
# Needs a C++ compiler and fio; strace for the last part (none is needed by CI).
#
#   benchmarks/skellion_vs_fio.sh [-c cpus] [path/to/skellion] [rounds] [megabytes] [reads]
#
#   -c cpus  comma-separated CPUs that the runs of one copy are pinned to (default: the last)
#   COPIES   the number of copies run at once (default 8)
set -eu

builds="sk loop fio"
script_usage="$0 [-c cpus] [path/to/skellion] [rounds] [megabytes] [reads]"
run_one=random_run
cpu_series=together
quick_form=0
. "$(dirname "$0")/interleaved_runs.sh"

program=$(realpath "${1:-build-test/bin/skellion}")
rounds=${2:-11}
megabytes=${3:-128}
reads=${4:-2000000}
copies=${COPIES:-8}
command -v fio >/dev/null || { echo "fio is not installed" >&2; exit 1; }

cd "$work"

mean() { awk '{ s += $1 } END { print s / NR }'; }

# The plain loop: prints its microseconds per read.
cat > plain_loop.cpp <<'SOURCE'
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

alignas(4096) static char record_buffer[4096];
static std::uint32_t state;

static int next_random()
{
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

static double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char** argv)
{
    int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    long reads = std::atol(argv[2]);
    state = static_cast<std::uint32_t>(std::atoi(argv[3]));
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    long long records = static_cast<long long>(st.st_size * (1.0 / 4096));
    next_random(); // the think time's draw
    next_random(); // the load factor's draw
    std::size_t total = 0;
    double t0 = now();
    for (long i = 0; i < reads; ++i) {
        long long k = static_cast<long long>(next_random() * (1.0 / 32767) * static_cast<double>(records));
        ssize_t count = pread(fd, record_buffer, 4095, k * 4096);
        std::size_t length = count > 0 ? static_cast<std::size_t>(count) : 0;
        if (const void* end = std::memchr(record_buffer, '\n', length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(end) - record_buffer) + 1;
        }
        record_buffer[length] = '\0';
        total += length;
    }
    double t = now() - t0;
    std::printf("%.4f %zu\n", t * 1e6 / reads, total);
    return 0;
}
SOURCE
c++ -O2 -std=c++17 -o plain_loop plain_loop.cpp

# The runs of one copy are pinned to the CPUs of -c, those of several copies are not.
pin=""

# Microseconds per read of one skellion copy: a single transaction of $reads reads, timed
# by the program itself (its response time covers the reads only). $1 is the user number.
skellion_read() {
    $pin "$program" R data "$1" 1 "log$1.txt" "$reads" 0 < /dev/null |
        sed -n 's/.* response *\([0-9.]*\) secs\..*/\1/p' | awk -v n="$reads" '{ print $1 * 1e6 / n }'
}

# Microseconds per read of one loop copy, seeded with the user number $1 as skellion is.
loop_read() { $pin ./plain_loop data "$reads" "$1" | awk '{ print $1 }'; }

# Microseconds per read of each of $1 fio jobs: its run time over its reads.
fio_read() {
    $pin fio --name=random --filename=data --rw=randread --bs=4k --ioengine=psync --invalidate=0 \
        --size="$file_bytes" --io_size=$((reads * 4096)) --number_ios="$reads" --norandommap \
        --numjobs="$1" --output-format=json |
        python3 -c "import json,sys
for j in json.load(sys.stdin)['jobs']: print(j['read']['runtime'] * 1000 / j['read']['total_ios'])"
}

# The mean microseconds per read of $copies copies of a command run at once.
at_once() {
    user=1
    while [ "$user" -le "$copies" ]; do
        "$@" "$user" > "copy$user" &
        user=$((user + 1))
    done
    wait
    cat copy* | mean
    rm -f copy*
}

"$program" W data "$megabytes" 15 write_log.txt < /dev/null > /dev/null
file_bytes=$(stat -c %s data)
cat data > /dev/null

# One round's turn of $1: one copy pinned to the CPUs $2, then $copies copies at once, not pinned.
random_run() { # name cpus round
    pin="pinned $2"
    case $1 in
    sk) skellion_read 1 >> sk1 ;;
    loop) loop_read 1 >> loop1 ;;
    fio) fio_read 1 | mean >> fio1 ;;
    esac
    pin=""
    case $1 in
    sk) at_once skellion_read >> sk8 ;;
    loop) at_once loop_read >> loop8 ;;
    fio) fio_read "$copies" | mean >> fio8 ;;
    esac
}

: > sk1; : > loop1; : > fio1; : > sk8; : > loop8; : > fio8
run_all_rounds

echo "data file $file_bytes bytes (skellion W $megabytes MB), $reads random reads of 4095 bytes per copy,"
echo "$rounds interleaved rounds; one copy pinned to CPU(s) $cpus, $copies copies at once not pinned"
for n in 1 8; do
    paste -d' ' "sk$n" "loop$n" | awk '{ print $2 / $1 }' > "loop_ratio$n"
    paste -d' ' "sk$n" "fio$n" | awk '{ print $2 / $1 }' > "fio_ratio$n"
    label=$([ "$n" = 1 ] && echo "1 copy  " || printf '%d copies' "$copies")
    printf '%s skellion %6.3f us/read  loop %6.3f us/read  fio %6.3f us/read  speed loop/skellion %.3f  fio/skellion %.3f\n' \
        "$label" "$(median < "sk$n")" "$(median < "loop$n")" "$(median < "fio$n")" \
        "$(median < "loop_ratio$n")" "$(median < "fio_ratio$n")"
    printf '         rounds loop/skellion: %s\n' "$(awk '{ printf "%.3f ", $1 }' "loop_ratio$n")"
    printf '         rounds fio/skellion:  %s\n' "$(awk '{ printf "%.3f ", $1 }' "fio_ratio$n")"
    printf '         us/read skellion: %s\n' "$(awk '{ printf "%.3f ", $1 }' "sk$n")"
    printf '         us/read loop:     %s\n' "$(awk '{ printf "%.3f ", $1 }' "loop$n")"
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
