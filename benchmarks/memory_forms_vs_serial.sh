#!/bin/sh
# drossmere's nine loop forms against plain loops of the same written shape, at 4000, 256000
# and 2048000 bytes. The forms are drossmere's own compiled kernels (its memory_kernels.cpp.o
# from a build tree); the plain loops are written here, on the same arrays, and compiled with
# the same flags. The integer sum's plain loop is one serial chain of adds in the written
# order (s + x[m], then + y[m], ...), one add instruction each, since the compiler would split
# a C++ loop of that shape into partial sums; the compiler's own version of that C++ loop is
# shown too. Every round times each form and its plain loop one after the other, in one
# process pinned to the CPUs of -c; the figures are medians over the rounds: of the rates, of
# drossmere / plain, and of form 3 / form 1 (the integer sum against the double sum at the
# same size).
#
#   benchmarks/memory_forms_vs_serial.sh [-c cpus] [build tree] [rounds] [seconds per timing]
#
#   -c cpus  comma-separated CPUs that the timings are pinned to (default: the last)
set -eu

builds="forms"
script_usage="$0 [-c cpus] [build tree] [rounds] [seconds per timing]"
run_one=forms_run
cpu_series=together
quick_form=0
. "$(dirname "$0")/interleaved_runs.sh"

build=$(realpath "${1:-build-test}")
rounds=${2:-7}
seconds=${3:-0.5}
source_dir=$(realpath "$(dirname "$0")/..")
kernels="$build/speed/memory/CMakeFiles/drossmere_kernels.dir/memory_kernels.cpp.o"
[ -f "$kernels" ] || { echo "no $kernels: build drossmere first" >&2; exit 1; }

# The optimisation flags drossmere's kernels were compiled with.
flags=$(grep -o '"command": "[^"]*memory_kernels\.cpp"' "$build/compile_commands.json" | head -n 1 |
    tr ' ' '\n' | grep -E '^-(O|m|f|std=)' | tr '\n' ' ')
[ -n "$flags" ] || { echo "no compile command for memory_kernels.cpp in $build" >&2; exit 1; }

cat > "$work/plain_loops.cpp" <<'SOURCE'
// Plain loops of the forms' written shape on drossmere's arrays, and a driver that times
// them interleaved with drossmere's own kernels.
#include "memory_kernels.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define PLAIN __attribute__((noinline))

PLAIN void plain_sum_dbl(int count, int passes)
{
    double s = sum_dbl;
    for (int p = 0; p < passes; ++p)
        for (int m = 0; m < count; m += 4) {
            s = s + x_dbl[m] * y_dbl[m];
            s = s + x_dbl[m + 1] * y_dbl[m + 1];
            s = s + x_dbl[m + 2] * y_dbl[m + 2];
            s = s + x_dbl[m + 3] * y_dbl[m + 3];
        }
    sum_dbl = s;
}

PLAIN void plain_sum_sng(int count, int passes)
{
    float s = sum_sng;
    for (int p = 0; p < passes; ++p) {
        double run = s;
        for (int m = 0; m < count; m += 4) {
            run = run + (double)x_sng[m] * y_sng[m];
            run = run + (double)x_sng[m + 1] * y_sng[m + 1];
            run = run + (double)x_sng[m + 2] * y_sng[m + 2];
            run = run + (double)x_sng[m + 3] * y_sng[m + 3];
        }
        s = (float)run;
    }
    sum_sng = s;
}

// s = s + x[m] + y[m] as one chain of adds in the written order.
#define ADD_IN_ORDER(k) "addl %" #k ", %0\n\t"
PLAIN void serial_sum_int(int count, int passes)
{
    unsigned s = (unsigned)sum_int;
    for (int p = 0; p < passes; ++p) {
        const int* x = x_int;
        const int* y = y_int;
        for (int m = 0; m < count; m += 4, x += 4, y += 4)
            asm(ADD_IN_ORDER(1) ADD_IN_ORDER(2) ADD_IN_ORDER(3) ADD_IN_ORDER(4)
                ADD_IN_ORDER(5) ADD_IN_ORDER(6) ADD_IN_ORDER(7) ADD_IN_ORDER(8)
                : "+r"(s)
                : "m"(x[0]), "m"(y[0]), "m"(x[1]), "m"(y[1]), "m"(x[2]), "m"(y[2]), "m"(x[3]), "m"(y[3])
                : "cc");
    }
    sum_int = (int)s;
}

// The same statements as plain C++: the compiler is free to split them into partial sums.
PLAIN void compiler_sum_int(int count, int passes)
{
    unsigned s = (unsigned)sum_int;
    for (int p = 0; p < passes; ++p)
        for (int m = 0; m < count; m += 4) {
            s = s + (unsigned)x_int[m] + (unsigned)y_int[m];
            s = s + (unsigned)x_int[m + 1] + (unsigned)y_int[m + 1];
            s = s + (unsigned)x_int[m + 2] + (unsigned)y_int[m + 2];
            s = s + (unsigned)x_int[m + 3] + (unsigned)y_int[m + 3];
        }
    sum_int = (int)s;
}

// The sum in W, stored in the element's type T.
#define PLAIN_ADD(name, x, y, T, W)                                                                 \
    PLAIN void name(int count, int passes)                                                          \
    {                                                                                               \
        for (int p = 0; p < passes; ++p)                                                            \
            for (int m = 0; m < count; m += 4) {                                                    \
                x[m] = (T)((W)x[m] + y[m]);                                                            \
                x[m + 1] = (T)((W)x[m + 1] + y[m + 1]);                                                \
                x[m + 2] = (T)((W)x[m + 2] + y[m + 2]);                                                \
                x[m + 3] = (T)((W)x[m + 3] + y[m + 3]);                                                \
            }                                                                                       \
    }
PLAIN_ADD(plain_add_dbl, x_dbl, y_dbl, double, double)
PLAIN_ADD(plain_add_sng, x_sng, y_sng, float, double)
PLAIN_ADD(plain_add_int, x_int, y_int, int, int)

#define PLAIN_COPY(name, x, y)                                                                      \
    PLAIN void name(int count, int passes)                                                          \
    {                                                                                               \
        for (int p = 0; p < passes; ++p)                                                            \
            for (int m = 0; m < count; m += 4) {                                                    \
                x[m] = y[m];                                                                        \
                x[m + 1] = y[m + 1];                                                                \
                x[m + 2] = y[m + 2];                                                                \
                x[m + 3] = y[m + 3];                                                                \
            }                                                                                       \
    }
PLAIN_COPY(plain_copy_dbl, x_dbl, y_dbl)
PLAIN_COPY(plain_copy_sng, x_sng, y_sng)
PLAIN_COPY(plain_copy_int, x_int, y_int)

using run_fn = void (*)(int, int);
const run_fn plain[FORM_COUNT] = {plain_sum_dbl, plain_sum_sng, serial_sum_int,
                                  plain_add_dbl, plain_add_sng, plain_add_int,
                                  plain_copy_dbl, plain_copy_sng, plain_copy_int};

double seconds_of(const loop_form& f, run_fn run, int count, int passes)
{
    f.set_initial_values(count);
    auto t0 = std::chrono::steady_clock::now();
    run(count, passes);
    std::chrono::duration<double> t = std::chrono::steady_clock::now() - t0;
    return t.count();
}

// One round: every form and its plain loop, one after the other, at each size. Prints the
// rates of the round, one line each: "R n form drossmere plain", "C n compiled" (the
// compiler's own integer sum) and "I n int_over_dbl" (form 3's rate over form 1's). With
// the argument "labels" it prints the forms' labels instead.
int main(int, char** argv)
{
    if (std::strcmp(argv[1], "labels") == 0) {
        for (const loop_form& form : loop_forms)
            std::printf("%s\n", form.label);
        return 0;
    }
    double target = std::atof(argv[1]);
    const int sizes[] = {250, 16000, 128000};
    for (int n : sizes) {
        double dbl_rate = 0.0;
        for (int f = 0; f < FORM_COUNT; ++f) {
            const loop_form& form = loop_forms[f];
            int count = form.elements_per_n * n;
            int p = 1;
            double t;
            while ((t = seconds_of(form, form.run, count, p)) < target / 8)
                p *= 2;
            int passes = std::max(1, (int)(p * target / t));
            double bytes = (double)count * passes * form.bytes_per_element;
            double mine = bytes * 1e-6 / seconds_of(form, form.run, count, passes);
            double theirs = bytes * 1e-6 / seconds_of(form, plain[f], count, passes);
            std::printf("R %d %d %.3f %.3f\n", n, f, mine, theirs);
            if (f == 0)
                dbl_rate = mine;
            if (f == 2) {
                double compiled = bytes * 1e-6 / seconds_of(form, compiler_sum_int, count, passes);
                std::printf("C %d %.3f %.3f\n", n, compiled, mine / compiled);
                std::printf("I %d %.5f\n", n, mine / dbl_rate);
            }
        }
    }
}
SOURCE

# shellcheck disable=SC2086 # the flags are separate words
g++ $flags -I"$source_dir/speed/memory" "$work/plain_loops.cpp" "$kernels" -o "$work/plain_loops"
"$work/plain_loops" labels > "$work/labels"

forms_run() { pinned "$2" "$work/plain_loops" "$seconds" >> "$work/rounds"; }
run_all_rounds

column() { awk -v kind="$1" -v n="$2" -v f="$3" -v c="$4" '$1 == kind && $2 == n && (f == "" || $3 == f) { print $c }' \
    "$work/rounds" | median; }
echo "flags: $flags"
printf "MB/s of 1,000,000 bytes read, medians of %d interleaved rounds of about %s s a timing\n\n" "$rounds" "$seconds"
printf "%-21s %8s %10s %10s %8s\n" form bytes drossmere plain ratio
for n in 250 16000 128000; do
    f=0
    while [ "$f" -lt 9 ]; do
        label=$(sed -n "$((f + 1))p" "$work/labels")
        awk -v n="$n" -v f="$f" '$1 == "R" && $2 == n && $3 == f { print $4 / $5 }' "$work/rounds" > "$work/ratio"
        printf "%-21s %8d %10.1f %10.1f %8.3f\n" "$label" $((16 * n)) "$(column R "$n" "$f" 4)" "$(column R "$n" "$f" 5)" \
            "$(median < "$work/ratio")"
        f=$((f + 1))
    done
    printf "%-21s %8d %10s %10.1f %8.3f  (drossmere / the compiler's own partial sums)\n" "  Int sum, plain C++" \
        $((16 * n)) "" "$(column C "$n" "" 3)" "$(column C "$n" "" 4)"
    printf "%-21s %8d %21s %8.3f  (form 3 rate / form 1 rate)\n\n" "  Int sum / Dbl sum" $((16 * n)) "" \
        "$(column I "$n" "" 3)"
done
