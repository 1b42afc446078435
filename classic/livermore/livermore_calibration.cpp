// Calibration of the Livermore run: the cost of one bookkeeping call, then per part the loop
// multiplier and the repeat counts that aim every kernel of the reported run at 5 seconds.
#include "livermore.h"

#include "clock_seconds.h"
#include "grown_count.h"
#include "overhead_rounds.h"

#include <climits>
#include <cmath>
#include <cstdio>

void add_round_cost(resolved_costs& costs, double t, pass_count calls)
{
    if (!resolves_cost(t)) {
        return;
    }
    costs.rounds = costs.rounds + 1;
    const double cost = t / static_cast<double>(calls);
    if (cost < costs.smallest) {
        costs.smallest = cost;
    }
}

void next_overhead_round(double t, const resolved_costs& costs, int& state, pass_count& passes)
{
    // A stop or a busy moment can make any round last over 5 seconds, the first one included;
    // with a second long round beside it the cost never rests on that round alone.
    if (t > 5.0 && costs.rounds >= 2) {
        state = 0;
    }
    if (state < 0) {
        passes = grown_count(passes, t < 0.1 ? 10 : 2);
    }
}

double overhead_per_call(const resolved_costs& costs, double t, pass_count calls)
{
    // A stall only ever lengthens a round, so the cheapest long round is the least disturbed.
    if (costs.smallest < HUGE_VAL) {
        return costs.smallest;
    }
    return t / static_cast<double>(calls);
}

bool settle_kernel_times(double seconds[KERNEL_ENTRIES])
{
    bool all_done = true;
    for (int k = 1; k <= KERNELS; ++k) {
        if (seconds[k] < 0.07) {
            seconds[k] = 0.05;
            all_done = false;
        }
    }
    return all_done;
}

void next_part_round(double t, bool all_done, int& state, int& multiplier)
{
    if (all_done) {
        state = 0;
    } else if (t < 1.0 && state < 0) {
        multiplier = grown_count(multiplier, 2);
    }
}

int part_repeat_count(double seconds, double scale)
{
    // A multiplier held at its largest value gives a scale whose count may not fit an int.
    const double repeats = (5.0 / seconds) * scale;
    return repeats < INT_MAX - 1.0 ? static_cast<int>(repeats) + 1 : INT_MAX;
}

double measure_overhead(void (*round)())
{
    run_state = -20;
    resolved_costs costs;
    double t;
    pass_count calls;
    do {
        const double t0 = clock_seconds();
        passes_done = 0;
        repeats_done = 0;
        run_state = run_state + 1;
        round();
        t = clock_seconds() - t0;
        calls = passes_per_repeat;
        std::printf("%10lld times %6.2f seconds\n", static_cast<long long>(calls), t);
        add_round_cost(costs, t, calls);
        next_overhead_round(t, costs, run_state, passes_per_repeat);
    } while (run_state < 0);
    return overhead_per_call(costs, t, calls);
}

namespace
{

// The calls of the last overhead round, which took over 5 seconds; a quarter of them makes a
// check round of more than a second.
pass_count last_overhead_calls = 0;

// One round of the bookkeeping alone, of about a second, outside any calibration; its cost of
// one call. Nothing is printed and the state of the run is kept.
double overhead_check_cost()
{
    const int part = current_part;
    const int state = run_state;
    const pass_count calls = last_overhead_calls / 4 > 1000 ? last_overhead_calls / 4 : 1000;
    repeat_count[0][0] = 1;
    passes_per_repeat = calls;
    current_part = 0;
    passes_done = 0;
    repeats_done = 0;
    const double t0 = clock_seconds();
    do {
        finish_pass(0);
    } while (passes_done < passes_per_repeat);
    const double t = clock_seconds() - t0;
    current_part = part;
    run_state = state;
    return t / static_cast<double>(calls);
}

// The overhead rounds and their line; a figure above ceiling is held at ceiling.
void measure_and_print_overhead(double ceiling)
{
    std::printf("Calculating outer loop overhead\n");
    repeat_count[0][0] = 1;
    passes_per_repeat = 1000;
    current_part = 0;
    // Kernel 0 belongs to no kernel: only the bookkeeping runs, its last call included.
    const double measured = measure_overhead([] {
        do {
            finish_pass(0);
        } while (passes_done < passes_per_repeat);
    });
    overhead_seconds = measured < ceiling ? measured : ceiling;
    overhead_disproved = false;
    last_overhead_calls = passes_per_repeat;
    std::printf("Overhead for each loop %12.4e seconds\n\n", overhead_seconds);
}

} // namespace

void calibrate_overhead()
{
    measure_and_print_overhead(HUGE_VAL);
}

bool check_overhead()
{
    // An overhead measured in a busy stretch (every round slowed alike, so that none was
    // cheaper) is larger than the cost of a check round timed now, and is measured again. A
    // quiet run keeps its figure: a check round never costs four fifths of it or less.
    if (overhead_check_cost() < 0.8 * overhead_seconds) {
        recalibrate_overhead();
        return true;
    }
    return false;
}

void recalibrate_overhead()
{
    const int part = current_part;
    const int state = run_state;
    measure_and_print_overhead(overhead_seconds);
    current_part = part;
    run_state = state;
}

void calibrate_part(int part)
{
    const int pm = part_multiplier[part];
    const int target_loops = 200 * pm;
    run_state = -20;
    loop_multiplier = 2 * pm;
    for (int k = 1; k <= KERNELS; ++k) {
        repeat_count[part][k] = 1;
    }
    bool remeasured = check_overhead();
    std::printf("Calibrating part %d of 3\n\n", part + 1);
    do {
        run_state = run_state + 1;
        loop_multiplier = grown_count(loop_multiplier, 2);
        repeats_done = 0;
        for (int k = 1; k <= KERNELS; ++k) {
            kernel_seconds[part][k] = 0;
        }
        const double t0 = clock_seconds();
        run_kernels();
        const double t = clock_seconds() - t0;
        const bool all_done = settle_kernel_times(kernel_seconds[part]);
        std::printf("Loop count %10d %5.2f seconds\n", loop_multiplier, t);
        next_part_round(t, all_done, run_state, loop_multiplier);
        // A busy stretch that the check round shared shows here: a kernel spanned less than its
        // bookkeeping. Measured once more per part, so that the rest of the calibration and
        // the reported run use a sound figure.
        if (overhead_disproved && !remeasured) {
            recalibrate_overhead();
            remeasured = true;
        }
    } while (run_state < 0);

    const double scale = static_cast<double>(loop_multiplier) / target_loops;
    for (int k = 1; k <= KERNELS; ++k) {
        repeat_count[part][k] = part_repeat_count(kernel_seconds[part][k], scale);
        kernel_seconds[part][k] = 0;
    }
    loop_multiplier = target_loops;
    // Once more before the reported run: a busy stretch that covered the first check may be
    // over now, and the reported figures depend on the overhead most.
    check_overhead();
}
