// The Livermore loops: tables of the three parts, the globals of a run, and the routines
// that the driver, the kernels and the pass bookkeeping share.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>

constexpr int PARTS = 3;
constexpr int KERNELS = 24;
constexpr int KERNEL_ENTRIES = KERNELS + 1; // entry 0 of every per-kernel table is never loaded

// Pass counts are 64-bit: the overhead calibration doubles its count past 2^31 on machines
// that run a bookkeeping call in under about 3 ns (1600000000 calls within 5 seconds).
using pass_count = std::int64_t;

/* --- constant tables --- */
extern const int part_multiplier[PARTS];
extern const double part_weight[PARTS];
extern const int random_seed[PARTS];
extern const int span_table[PARTS][KERNEL_ENTRIES];
extern const int passes_table[PARTS][KERNEL_ENTRIES];
extern const double flops_table[KERNEL_ENTRIES];
extern const double expected_checksum[PARTS][KERNEL_ENTRIES];

/* --- globals of the run --- */
extern int run_state; // below 0 while calibrating, 0 ends a calibration, 1 in reported runs
extern int current_part;
extern int loop_multiplier;
extern pass_count passes_per_repeat;
extern pass_count passes_done;
extern int repeats_done;
extern double overhead_seconds; // cost of one finish_pass call
// Set when a kernel timed long enough to resolve its span (0.07 seconds or more) spanned less
// than the bookkeeping subtracted from it: proof that overhead_seconds was measured too large.
extern bool overhead_disproved;
extern int repeat_count[PARTS][KERNEL_ENTRIES];

extern double kernel_seconds[PARTS][KERNEL_ENTRIES];
extern double kernel_mflops[PARTS][KERNEL_ENTRIES];
extern double total_flops[PARTS][KERNEL_ENTRIES];
extern double kernel_checksum[PARTS][KERNEL_ENTRIES];
extern int span_used[PARTS][KERNEL_ENTRIES];
extern int passes_used[PARTS][KERNEL_ENTRIES];
extern int ok_digits[PARTS][KERNEL_ENTRIES];
extern int flops_per_pass_int[KERNEL_ENTRIES];

/* --- globals of the running kernel --- */
extern int current_span; // n
extern int k16_span;     // n of kernel 16 in the current part, for the fill
extern double current_flops;
extern double current_expected;
extern double kernel_start_time;
extern double kernel_end_time;
// 64-bit like the pass counts: a calibration round of a fast machine runs kernel 16 for more
// than 2^31 search steps (75 steps a pass, 25 passes per unit of loop multiplier in part 1).
extern pass_count k16_steps;
extern pass_count k16_evals;
extern int k16_outer;
extern int k16_zone_value;
extern int min_location;

/* --- kernels and bookkeeping --- */
// Loads kernel k's figures, fills its data and, at its first repetition, takes the start time.
void start_kernel(int k);
// Grades kernel_checksum[current_part][k] against current_expected into ok_digits.
void count_matching_digits(int k);
// Runs kernels 1 to 24 of current_part once each.
void run_kernels();
// Ends one pass of kernel k (0: the overhead probe); ends repetitions and the kernel.
void finish_pass(int k);

/* --- calibration rules and loops --- */
// The overhead rounds long enough to resolve the cost of one call (1 second, 100 clock steps, or
// more): how many there were, and the smallest cost per call among them.
struct resolved_costs {
    int rounds = 0;
    double smallest = HUGE_VAL;
};
// Takes in a round of t seconds over the given calls, when it is long enough.
void add_round_cost(resolved_costs& costs, double t, pass_count calls);
// Counts and the multiplier grow by multiplication and stop at the largest value of their
// type, which only a clock that hardly advances could make them reach (see grown_count.h).
// After an overhead round of t seconds (its cost already taken in): a round over 5 seconds ends
// the loop when another resolved round was timed besides it; otherwise the count grows tenfold
// after a round under 0.1 seconds, else twofold.
void next_overhead_round(double t, const resolved_costs& costs, int& state, pass_count& passes);
// The cost of one call: the smallest resolved cost, or t / calls of the last round when no round
// was long enough.
double overhead_per_call(const resolved_costs& costs, double t, pass_count calls);
// The overhead rounds, each timing one call of round (the bookkeeping calls of passes_per_repeat
// passes), with a line per round; returns the cost of one call.
double measure_overhead(void (*round)());
// Marks the kernels of a part calibration round: a kernel under 0.07 seconds is not done and
// counts as 0.05 seconds. True when all 24 are done.
bool settle_kernel_times(double seconds[KERNEL_ENTRIES]);
// After a part round of t seconds: all done ends the loop; otherwise a round under 1 second
// doubles the multiplier once more.
void next_part_round(double t, bool all_done, int& state, int& multiplier);
// Repetitions that aim a kernel of the given calibration seconds at 5 seconds, at most INT_MAX.
int part_repeat_count(double seconds, double scale);

void calibrate_overhead();
// The overhead measured again, after a part calibration round disproved it: the smaller of the
// two figures holds. The state of the part calibration is kept.
void recalibrate_overhead();
// One silent round of the bookkeeping, of about a second: when its cost of one call is four
// fifths of overhead_seconds or less, the overhead was measured in a busy stretch and is
// measured again. True when it was.
bool check_overhead();
void calibrate_part(int part);

/* --- report --- */
struct rate_statistics {
    double maximum;
    double average;
    double geometric;
    double harmonic;
    double minimum;
    int do_span;
};
void compute_part_statistics(int part, rate_statistics& out);
void compute_overall_statistics(rate_statistics& out);
void write_statistics(std::FILE* file, const rate_statistics& statistics);
// "Loops  200 x %2d x Passes" and the column headings with the rule line.
void write_part_heading(std::FILE* file, int part);
void write_kernel_line(std::FILE* file, int part, int k);
// The reported run of a part: heading, kernel lines as the kernels end, statistics.
void run_reported_part(int part, rate_statistics& statistics);
void print_overall(const rate_statistics& overall);
// The Livermore table of the results block: the three parts and the overall figures.
void write_results_table(std::FILE* file, const rate_statistics part_statistics[PARTS],
                         const rate_statistics& overall);
