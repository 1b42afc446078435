// The tables that fix the work of every part and kernel, the globals of a run, the start of a
// kernel and the grading of its checksum.
#include "livermore.h"
#include "livermore_data.h"

#include "clock_seconds.h"

#include <cmath>

#if defined(LIVERMORE_OPTIMISED_FORMS)
#include "livermore_x87.h"
#endif

// Holds the fixed workload of each part and kernel and the state shared by calibration, timing and
// reporting. The first index of the tables is the part, taken from current_part, and the second is
// the kernel number from 1 to 24, with entry 0 as a filler. start_kernel copies a kernel's row
// entries into the current_ globals, and finish_pass counts passes against them and stores the
// results per part and kernel. In a reported run it then calls count_matching_digits, which
// depends on the expected value left by the latest start_kernel.
const int part_multiplier[PARTS] = {1, 2, 8};
const double part_weight[PARTS] = {1.0, 2.0, 1.0};
const int random_seed[PARTS] = {256, 12491249, 1499352848};

// The tables keep one row of kernels per part.
// clang-format off
const int span_table[PARTS][KERNEL_ENTRIES] = {
    {0, 1001, 101, 1001, 1001, 1001, 64, 995, 100, 101, 101, 1001, 1000,
     64, 1001, 101, 75, 101, 100, 101, 1000, 101, 101, 100, 1001},
    {0, 101, 101, 101, 101, 101, 32, 101, 100, 101, 101, 101, 100,
     32, 101, 101, 40, 101, 100, 101, 100, 50, 101, 100, 101},
    {0, 27, 15, 27, 27, 27, 8, 21, 14, 15, 15, 27, 26,
     8, 27, 15, 15, 15, 14, 15, 26, 20, 15, 14, 27},
};

// Passes in one repetition before loop_multiplier is applied.
const int passes_table[PARTS][KERNEL_ENTRIES] = {
    {0, 7, 67, 9, 14, 10, 3, 4, 10, 36, 34, 11, 12, 36, 2, 1, 25, 35, 2, 39, 1, 1, 11, 8, 5},
    {0, 40, 40, 53, 70, 55, 7, 22, 6, 21, 19, 64, 68, 41, 10, 1, 27, 20, 1, 23, 8, 1, 7, 5, 31},
    {0, 28, 46, 37, 38, 40, 21, 20, 9, 26, 25, 46, 48, 31, 8, 1, 14, 26, 2, 28, 7, 1, 8, 7, 23},
};

// Operations per inner iteration, the same in all parts. Kernel 1 of the first part does 5 x 1001
// x 7 = 35035 per repetition when loop_multiplier is 1. Kernel 16 is the exception: finish_pass
// works out its total from k16_steps and k16_evals instead.
const double flops_table[KERNEL_ENTRIES] = {0.0,  5.0,  4.0,  2.0, 2.0,  2.0,  2.0,  16.0, 36.0,
                                            17.0, 9.0,  1.0,  1.0, 7.0,  11.0, 33.0, 10.0, 9.0,
                                            44.0, 6.0,  26.0, 2.0, 17.0, 11.0, 1.0};

// These values hold only for the spans in span_table and the data the kernels start from; changing
// either makes the grading meaningless. Kernel 4 has the same value in each row because its
// checksum reads v and not x.
const double expected_checksum[PARTS][KERNEL_ENTRIES] = {
    {0.0,
     51146.52693224671, 1539.721811668385, 10.00742883066363, 0.5999250595473891,
     4548.871642387267, 4375.116344729986, 61042.51075174761, 150126.8005625798,
     118944.3609974981, 73103.69784325296, 33429109.72650109, 2.907141294167248e-05,
     120253396184.2803, 3165553044.000334, 39438.16690352042, 565076.0,
     1114.641772902486, 101572.70375023, 542.1816960147207, 30406443.39351239,
     159730828.0710199, 293.8604376566697, 35499.00501563622, 500.0},
    {0.0,
     525.3344778937972, 1539.721811668385, 1.009741436578952, 0.5999250595473891,
     45.89031939600982, 86.3167564533321, 634.5586315784055, 150126.8005625798,
     118944.3609974981, 73103.69784325296, 34335.60407475758, 7.127569130821465e-06,
     98163878109.44347, 30399834.65145393, 39438.16690352042, 648041.0,
     1114.641772902486, 101572.70375023, 542.1816960147207, 31262.05178815431,
     78245248.77232093, 293.8604376566697, 35499.00501563622, 50.0},
    {0.0,
     38.55104502494961, 39.53296986903059, 0.2699309089320672, 0.5999250595473891,
     3.182615248447483, 1.120309393467088, 28.45720217644024, 2960.543667875003,
     2623.96846087425, 1651.291227698265, 655.116133584577, 1.943435981130448e-06,
     38471241999.49426, 2923540.598672011, 1108.997288134785, 515216.0,
     29.4736861858936, 970.064621233704, 12.68230698051003, 598.7713249475302,
     50099456.71204667, 6.109968728263972, 485.034060274997, 13.0},
};
// clang-format on

int run_state = 0;
int current_part = 0;
int loop_multiplier = 0;
pass_count passes_per_repeat = 0;
pass_count passes_done = 0;
// Survives the restores between repetitions and returns to 0 when finish_pass ends a kernel, which
// lets the next start_kernel take a new start time.
int repeats_done = 0;
double overhead_seconds = 0.0;
bool overhead_disproved = false;
int repeat_count[PARTS][KERNEL_ENTRIES];

double kernel_seconds[PARTS][KERNEL_ENTRIES];
double kernel_mflops[PARTS][KERNEL_ENTRIES];
double total_flops[PARTS][KERNEL_ENTRIES];
double kernel_checksum[PARTS][KERNEL_ENTRIES];
int span_used[PARTS][KERNEL_ENTRIES];
int passes_used[PARTS][KERNEL_ENTRIES];
int ok_digits[PARTS][KERNEL_ENTRIES];
int flops_per_pass_int[KERNEL_ENTRIES];

int current_span = 0;
int k16_span = 0;
double current_flops = 0.0;
double current_expected = 0.0;
double kernel_start_time = 0.0;
double kernel_end_time = 0.0;
// finish_pass clears both counters between repetitions, then multiplies the last repetition's
// operations by the repeat count.
pass_count k16_steps = 0;
pass_count k16_evals = 0;
int k16_outer = 0;
int k16_zone_value = 0;
int min_location = 0;

void start_kernel(int k)
{
    const int part = current_part;
    current_span = span_table[part][k];
    span_used[part][k] = current_span;
    k16_span = span_table[part][16];
    current_flops = flops_table[k];
    flops_per_pass_int[k] = static_cast<int>(current_flops);
    passes_per_repeat = passes_table[part][k];
    passes_used[part][k] = passes_table[part][k];
    // With a loop_multiplier of 10, kernel 1 of the first part makes 7 x 10 = 70 passes per
    // repetition. finish_pass compares passes_done with this product.
    passes_per_repeat = passes_per_repeat * loop_multiplier;
    current_expected = expected_checksum[part][k];
    passes_done = 0;
    init_kernel_data(k);
    // The start time is taken after the fill, so the fill is never timed.
    if (repeats_done == 0) {
        // Later repetitions keep the first start time, so finish_pass measures the whole series.
        kernel_start_time = clock_seconds();
    }
}

// Turns the relative difference between checksum and expected value into a number of agreeing
// decimal digits. It must run after finish_pass has stored the checksum and before another kernel
// starts, since current_expected is replaced then.
void count_matching_digits(int k)
{
    const double expected = current_expected;
    const double checksum = kernel_checksum[current_part][k];
    int digits;
    if ((expected < 0.0 && checksum > 0.0) || (expected > 0.0 && checksum < 0.0)) {
        digits = 0;
    } else if (expected == checksum) {
        // Equality needs its own branch: the ratio below would be 0, its logarithm minus infinity,
        // and converting that to int is undefined.
        digits = 16;
    } else {
        const double a = std::fabs(expected);
        const double b = std::fabs(checksum);
        const double lo = a < b ? a : b;
        const double hi = a < b ? b : a;
        // Dividing the smaller magnitude by the larger keeps the result between 0 and 1 whichever
        // value is larger. If just one of them is 0 the ratio is 1, its logarithm 0 and the grade
        // 0.
        const double ratio = std::fabs(1.0 - lo / hi);
#if defined(LIVERMORE_OPTIMISED_FORMS)
        const double decades = static_cast<double>(x87_log10(ratio));
#else
        const double decades = std::log10(ratio);
#endif
        // Adding 0.5 rounds to the nearest digit: 499 against 500 gives a ratio of 0.002, a
        // logarithm of about -2.7 and a grade of 3.
        digits = static_cast<int>(std::fabs(decades) + 0.5);
    }
    ok_digits[current_part][k] = digits;
}
