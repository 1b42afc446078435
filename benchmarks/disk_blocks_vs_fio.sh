#!/bin/sh
# Write and read rates of wyvernock against two floors doing the same work on the same four
# file sizes: a plain loop of system calls (compiled here) and fio, through the page cache.
#
# wyvernock's calls (found with strace): each data file has a stream buffer of two blocks,
# so its 2048-byte blocks reach the kernel as write(2) and read(2) calls of 4096 bytes. The
# files are written one after another (file 1 starts with a header block, so its last call
# is 2048 bytes); a read pass takes one block from each file in turn, in the rotating order
# of the twelve-pattern table, so the four files' reads interleave.
#
# - The plain loop makes the same calls in the same order from page-aligned 4096-byte call
#   buffers, and does the same per-block work: it fills each block (three header words and
#   509 pattern words) and copies it into its file's call buffer, and on reading copies each
#   block out of the call buffer and compares its three header words and 509 pattern words
#   word by word. It is timed like wyvernock: the writing from the header block to the last
#   block (the files already created, the flush and the closes outside), each pass from
#   before the opens to after the last check, with a nanosecond clock.
# - fio: psync, bs=4096, four files, buffered; the write job fills the files one after
#   another, the read job takes them in turn (roundrobin), PASSES loops.
#
# Each round runs the three in a rotating order, all pinned to the same CPUs (-c); the
# ratios wyvernock / loop and wyvernock / fio are the medians of the rounds' ratios.
# wyvernock's clock ticks in hundredths of a second, so its read rate per round is the
# bytes of all passes over the sum of the passes' times (at most ten passes: the results
# file gives the time of each of the first ten).
#
# Everything is written to a temporary folder that is removed at the end. Needs a C++
# compiler and fio (not needed by CI).
#
#   benchmarks/disk_blocks_vs_fio.sh [-c cpus] [path/to/wyvernock] [rounds] [megabytes] [passes]
#
#   -c cpus  comma-separated CPUs that every run is pinned to (default: the last two)
set -eu

builds="wyvernock loop fio"
script_usage="$0 [-c cpus] [path/to/wyvernock] [rounds] [megabytes] [passes]"
run_one=blocks_run
cpu_series=together
quick_form=0
default_cpus="$(($(nproc) - 2)),$(($(nproc) - 1))"
. "$(dirname "$0")/interleaved_runs.sh"

program=$(realpath "${1:-build-test/bin/wyvernock}")
rounds=${2:-11}
megabytes=${3:-1200}
passes=${4:-8}
command -v fio >/dev/null || { echo "fio is not installed" >&2; exit 1; }
[ "$passes" -le 10 ] || { echo "at most 10 passes" >&2; exit 1; }

cd "$work"

# Before each measured run: no dirty pages of earlier runs left for the kernel to write back.
settle() { sync; sleep 1; }

# The plain loop: prints its write rate and its read rate (all passes), MiB/s, and the
# number of wrong words found.
cat > plain_loop.cpp <<'SOURCE'
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

constexpr int WORDS = 512;
constexpr int BLOCK = WORDS * 4;
constexpr int CALL = 2 * BLOCK;
constexpr int PATTERNS = 164;

alignas(4096) static std::int32_t block[WORDS];
alignas(4096) static char call_buffer[4][CALL];
static int filled[4];
static int delivered[4];
static int fds[4];
static std::int32_t patterns[PATTERNS];
static long wrong;

// Files read in slots 1 to 4 for pattern p, row (p - 1) mod 12.
static const int order[12][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 2, 1},
                                 {0, 2, 1, 3}, {1, 3, 2, 0}, {2, 0, 1, 3}, {3, 1, 2, 0},
                                 {0, 3, 1, 2}, {1, 0, 3, 2}, {2, 1, 0, 3}, {3, 2, 1, 0}};

static double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static void make_patterns()
{
    int n = 0;
    patterns[n++] = 0;
    for (int b = 0; b <= 30; ++b) {
        patterns[n++] = static_cast<std::int32_t>(std::pow(2.0, b));
    }
    for (int r = 0; r < 16; ++r) {
        std::int32_t sum = 0;
        for (int m = 2; m < 33 - 2 * r; m += 2 + 2 * r) {
            for (int i = m; i <= m + r; ++i) {
                sum += patterns[i - 1];
            }
            patterns[n++] = sum;
        }
    }
    for (int i = 0; i < 82; ++i) {
        patterns[82 + i] = -(patterns[i] + 1);
    }
}

static void put(int m)
{
    std::memcpy(call_buffer[m] + filled[m], block, BLOCK);
    filled[m] += BLOCK;
    if (filled[m] == CALL) {
        if (write(fds[m], call_buffer[m], CALL) != CALL) {
            std::perror("write");
            std::exit(1);
        }
        filled[m] = 0;
    }
}

static void get(int m)
{
    if (filled[m] == delivered[m]) {
        delivered[m] = static_cast<int>(read(fds[m], call_buffer[m], CALL));
        filled[m] = 0;
        if (delivered[m] < BLOCK) {
            std::fprintf(stderr, "short read\n");
            std::exit(1);
        }
    }
    std::memcpy(block, call_buffer[m] + filled[m], BLOCK);
    filled[m] += BLOCK;
}

__attribute__((noinline)) static void note_wrong(int)
{
    ++wrong;
}

static void check(int file, int repeat, int pattern_no, std::int32_t value)
{
    if (block[0] != file || block[1] != repeat || block[2] != pattern_no) {
        note_wrong(0);
    }
    for (int w = 3; w < WORDS; ++w) {
        if (block[w] == value) {
            continue;
        }
        note_wrong(w);
    }
}

int main(int argc, char** argv)
{
    int repeats = std::atoi(argv[1]);
    int passes = std::atoi(argv[2]);
    const char* names[4] = {"loop.tm1", "loop.tm2", "loop.tm3", "loop.tm4"};
    make_patterns();

    for (int m = 0; m < 4; ++m) {
        fds[m] = open(names[m], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fds[m] < 0) {
            std::perror(names[m]);
            return 1;
        }
    }
    double t0 = now();
    for (auto& word : block) {
        word = repeats;
    }
    put(0);
    for (int m = 0; m < 4; ++m) {
        for (int r = 1; r <= repeats; ++r) {
            for (int p = 1; p <= PATTERNS; ++p) {
                block[0] = m;
                block[1] = r;
                block[2] = p;
                for (int w = 3; w < WORDS; ++w) {
                    block[w] = patterns[p - 1];
                }
                put(m);
            }
        }
    }
    double write_seconds = now() - t0;
    for (int m = 0; m < 4; ++m) {
        if (filled[m] > 0 && write(fds[m], call_buffer[m], filled[m]) != filled[m]) {
            std::perror("write");
            return 1;
        }
        filled[m] = 0;
        close(fds[m]);
    }

    double read_seconds = 0.0;
    for (int q = 0; q < passes; ++q) {
        t0 = now();
        for (int m = 0; m < 4; ++m) {
            fds[m] = open(names[m], O_RDONLY);
            filled[m] = delivered[m] = 0;
        }
        get(0); // the header block
        for (int r = 1; r <= repeats; ++r) {
            for (int p = 1; p <= PATTERNS; ++p) {
                for (int k = 0; k < 4; ++k) {
                    int f = order[(p - 1) % 12][k];
                    get(f);
                    check(f, r, p, patterns[p - 1]);
                }
            }
        }
        read_seconds += now() - t0;
        for (int m = 0; m < 4; ++m) {
            close(fds[m]);
        }
    }
    for (const char* name : names) {
        unlink(name);
    }
    double mib = 4.0 * repeats * PATTERNS * BLOCK / 1048576;
    std::printf("%.1f %.1f %ld\n", mib / write_seconds, mib * passes / read_seconds, wrong);
    return wrong != 0;
}
SOURCE
c++ -O2 -std=c++17 -o plain_loop plain_loop.cpp

# The repeats wyvernock makes of the size (its single-precision factors, products in double).
repeats=$(python3 -c "import struct
f = lambda x: struct.unpack('f', struct.pack('f', x))[0]
print(max(1, int(f($megabytes) * f(1000) * f(0.25) * f(0.0030487804))))")
file_bytes=$((repeats * 335872))
mib=$(echo "$file_bytes" | awk '{ print 4 * $1 / 1048576 }')

run_wyvernock() {
    rm -rf run && mkdir run && cd run
    settle
    pinned "$cpus" "$program" "$megabytes" "$passes" b < /dev/null > screen.txt
    results=$(ls D*b.txt)
    sed -n 's/^ *\([0-9.]*\) seconds writing files at .*/\1/p' "$results" |
        awk -v mib="$mib" '{ print mib / ($1 > 0 ? $1 : 0.01) }' >> ../wyv_write
    # One results-file line holds all pass lines (none ends with a line end of its own).
    grep -o '[0-9.]* seconds read pass' "$results" | awk -v mib="$mib" \
        '{ s += $1; n++ } END { print mib * n / (s > 0 ? s : 0.01) }' >> ../wyv_read
    cd .. && rm -rf run
}

run_loop() {
    settle
    pinned "$cpus" ./plain_loop "$repeats" "$passes" > loop.txt
    awk '{ print $1 }' loop.txt >> loop_write
    awk '{ print $2 }' loop.txt >> loop_read
}

# MiB/s of one fio job from its JSON output; $1 is read or write.
fio_rate() { python3 -c "import json,sys; j=json.load(sys.stdin)['jobs'][0]['$1']; print('%.1f' % (j['bw_bytes'] / 1048576))"; }

run_fio() {
    rm -rf fio && mkdir fio && cd fio
    settle
    common="--name=blocks --directory=. --bs=4096 --nrfiles=4 --filesize=$file_bytes --size=$((4 * file_bytes))
            --ioengine=psync --direct=0 --fallocate=none --invalidate=0 --output-format=json"
    # shellcheck disable=SC2086
    pinned "$cpus" fio $common --file_service_type=sequential --rw=write | fio_rate write >> ../fio_write
    # shellcheck disable=SC2086
    pinned "$cpus" fio $common --file_service_type=roundrobin --rw=read --loops="$passes" | fio_rate read >> ../fio_read
    cd .. && rm -rf fio
}

blocks_run() { # name cpus round
    case $1 in
    wyvernock) run_wyvernock ;;
    loop) run_loop ;;
    fio) run_fio ;;
    esac
}

: > wyv_write; : > wyv_read; : > loop_write; : > loop_read; : > fio_write; : > fio_read
run_all_rounds

echo "wyvernock against a plain loop and fio: $megabytes MB asked, 4 files of $file_bytes bytes"
echo "($mib MiB in all), 2048-byte blocks in 4096-byte calls, $passes read passes,"
echo "$rounds interleaved rounds, pinned to CPUs $cpus (MB = 1048576 bytes)"
for kind in write read; do
    paste -d' ' "wyv_$kind" "loop_$kind" | awk '{ print $1 / $2 }' > "loop_ratio_$kind"
    paste -d' ' "wyv_$kind" "fio_$kind" | awk '{ print $1 / $2 }' > "fio_ratio_$kind"
    printf '%-6s wyvernock %8.1f MB/s  loop %8.1f MB/s  fio %8.1f MB/s  wyvernock/loop %.3f  wyvernock/fio %.3f\n' \
        "$kind" "$(median < "wyv_$kind")" "$(median < "loop_$kind")" "$(median < "fio_$kind")" \
        "$(median < "loop_ratio_$kind")" "$(median < "fio_ratio_$kind")"
    printf '       rounds wyvernock/loop: %s\n' "$(awk '{ printf "%.3f ", $1 }' "loop_ratio_$kind")"
    printf '       rounds wyvernock/fio:  %s\n' "$(awk '{ printf "%.3f ", $1 }' "fio_ratio_$kind")"
    printf '       MB/s wyvernock: %s\n' "$(awk '{ printf "%.0f ", $1 }' "wyv_$kind")"
    printf '       MB/s loop:      %s\n' "$(awk '{ printf "%.0f ", $1 }' "loop_$kind")"
    printf '       MB/s fio:       %s\n' "$(awk '{ printf "%.0f ", $1 }' "fio_$kind")"
done
