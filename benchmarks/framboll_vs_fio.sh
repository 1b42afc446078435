#!/bin/sh
# Write and read rates of framboll against two floors doing the same work: a plain loop of
# system calls (compiled here) and fio. One file of SIZE MiB written sequentially in 64 KiB
# blocks, then read back PASSES times, through the page cache.
#
# - The plain loop makes framboll's own calls (found with strace): one write(2) of 65,536
#   bytes per block from one buffer, then per pass an open, one read(2) of 65,536 bytes per
#   block with the check of the block's last word, and a close; timed like framboll (the
#   write from before the open to after the close, the passes from before the first open
#   to after the last close), with a nanosecond clock.
# - fio: psync, bs=64k, no preallocation, no cache invalidation, no fsync, the file new each
#   round, written by one run of fio and read by the next.
#
# Each round runs the three in a rotating order, all pinned to the same CPUs (-c); the
# ratios framboll / loop and framboll / fio are the medians of the rounds' ratios.
# framboll's clock ticks in hundredths of a second, so its read rate per round is the size
# times the passes over the sum of their times.
#
# Then the system calls of `framboll 64 1` (1,024 blocks of 64 KiB) counted by strace -c -f:
# each block should be one write and, read back, one read.
#
# Everything is written to a temporary folder that is removed at the end. Needs a C++
# compiler, fio and strace (not needed by CI): apt-get install -y fio strace.
#
#   benchmarks/framboll_vs_fio.sh [-c cpus] [path/to/framboll] [rounds] [size_mib] [passes]
#
#   -c cpus  comma-separated CPUs that every run is pinned to (default: the last two)
set -eu

builds="framboll loop fio"
script_usage="$0 [-c cpus] [path/to/framboll] [rounds] [size_mib] [passes]"
run_one=sequential_run
cpu_series=together
quick_form=0
default_cpus="$(($(nproc) - 2)),$(($(nproc) - 1))"
. "$(dirname "$0")/interleaved_runs.sh"

program=$(realpath "${1:-build-test/bin/framboll}")
rounds=${2:-11}
size=${3:-1500}
passes=${4:-20}
command -v fio >/dev/null || { echo "fio is not installed" >&2; exit 1; }

cd "$work"

# Before each measured run: no dirty pages of earlier runs left for the kernel to write back.
settle() { sync; sleep 1; }

# The plain loop: prints its write rate and its read rate (all passes), MiB/s.
cat > plain_loop.cpp <<'SOURCE'
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

constexpr int WORDS = 16384;
constexpr int BYTES = WORDS * 4;
alignas(4096) static std::int32_t write_buffer[WORDS];
alignas(4096) static std::int32_t read_buffer[WORDS];

static double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char** argv)
{
    const char* path = argv[1];
    long mib = std::atol(argv[2]);
    int passes = std::atoi(argv[3]);
    long blocks = mib * 16;
    for (int i = 0; i < WORDS; ++i) {
        write_buffer[i] = i + 1;
    }
    write_buffer[0] = static_cast<std::int32_t>(mib);

    double t0 = now();
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::perror(path);
        return 1;
    }
    for (long b = 0; b < blocks; ++b) {
        if (write(fd, write_buffer, BYTES) != BYTES) {
            std::perror("write");
            return 1;
        }
    }
    close(fd);
    double write_seconds = now() - t0;

    long wrong = 0;
    t0 = now();
    for (int p = 0; p < passes; ++p) {
        fd = open(path, O_RDONLY);
        for (long b = 0; b < blocks; ++b) {
            if (read(fd, read_buffer, BYTES) != BYTES) {
                std::perror("read");
                return 1;
            }
            if (read_buffer[WORDS - 1] != WORDS) {
                ++wrong;
            }
        }
        close(fd);
    }
    double read_seconds = now() - t0;
    unlink(path);
    std::printf("%.1f %.1f %ld\n", mib / write_seconds, mib * passes / read_seconds, wrong);
    return wrong != 0;
}
SOURCE
c++ -O2 -std=c++17 -o plain_loop plain_loop.cpp

run_framboll() {
    rm -rf run && mkdir run && cd run
    settle
    pinned "$cpus" "$program" "$size" "$passes" b < /dev/null > screen.txt
    results=$(ls J*b.txt)
    sed -n 's/^ *\([0-9.]*\) seconds for writing file .*/\1/p' "$results" |
        awk -v mib="$size" '{ print ($1 > 0 ? mib / $1 : mib / 0.01) }' >> ../fb_write
    sed -n 's/^ *\([0-9.]*\) seconds for read pass .*/\1/p' "$results" |
        awk -v mib="$size" '{ s += $1; n++ } END { print mib * n / (s > 0 ? s : 0.01) }' >> ../fb_read
    cd .. && rm -rf run
}

run_loop() {
    rm -f loop.dat
    settle
    pinned "$cpus" ./plain_loop loop.dat "$size" "$passes" > loop.txt
    awk '{ print $1 }' loop.txt >> loop_write
    awk '{ print $2 }' loop.txt >> loop_read
}

# Two runs of fio: a write job and a read job in one run would have fio lay the file out for
# the read job first, so that the write job only overwrote pages already in the cache.
fio_rate() {
    kind=$1
    shift
    pinned "$cpus" fio --filename=fio.dat --size="${size}m" --bs=64k --ioengine=psync --direct=0 --fallocate=none \
        --invalidate=0 --end_fsync=0 --output-format=json --name="$kind" --rw="$kind" "$@" |
        python3 -c "import json, sys; print('%.1f' % (json.load(sys.stdin)['jobs'][0]['$kind']['bw_bytes'] / 1048576))"
}

run_fio() {
    rm -f fio.dat
    settle
    fio_rate write >> fio_write
    fio_rate read --loops="$passes" >> fio_read
    rm -f fio.dat
}

sequential_run() { # name cpus round
    case $1 in
    framboll) run_framboll ;;
    loop) run_loop ;;
    fio) run_fio ;;
    esac
}

: > fb_write; : > fb_read; : > loop_write; : > loop_read; : > fio_write; : > fio_read
run_all_rounds

echo "framboll against a plain loop and fio: $size MiB in 64 KiB blocks, $passes read passes,"
echo "$rounds interleaved rounds, pinned to CPUs $cpus (MB = 1048576 bytes)"
for kind in write read; do
    paste -d' ' "fb_$kind" "loop_$kind" | awk '{ print $1 / $2 }' > "loop_ratio_$kind"
    paste -d' ' "fb_$kind" "fio_$kind" | awk '{ print $1 / $2 }' > "fio_ratio_$kind"
    printf '%-6s framboll %8.1f MB/s  loop %8.1f MB/s  fio %8.1f MB/s  framboll/loop %.3f  framboll/fio %.3f\n' \
        "$kind" "$(median < "fb_$kind")" "$(median < "loop_$kind")" "$(median < "fio_$kind")" \
        "$(median < "loop_ratio_$kind")" "$(median < "fio_ratio_$kind")"
    printf '       rounds framboll/loop: %s\n' "$(awk '{ printf "%.3f ", $1 }' "loop_ratio_$kind")"
    printf '       rounds framboll/fio:  %s\n' "$(awk '{ printf "%.3f ", $1 }' "fio_ratio_$kind")"
    printf '       MB/s framboll: %s\n' "$(awk '{ printf "%.0f ", $1 }' "fb_$kind")"
    printf '       MB/s loop:     %s\n' "$(awk '{ printf "%.0f ", $1 }' "loop_$kind")"
    printf '       MB/s fio:      %s\n' "$(awk '{ printf "%.0f ", $1 }' "fio_$kind")"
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
