// Livermore loops, once per build: the kernel data, every kernel's checksum and grade in the
// three parts, the restores between repetitions, the grading rule, the calibration rules and
// the rate statistics.
#include "fake_seams.h"
#include "livermore.h"
#include "livermore_data.h"
#include "overhead_rounds.h"

#include "platform/console.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace kernel_names;

// Sets the run up as the driver does for the reported run of a part, with the given number of
// repetitions for every kernel, and runs its 24 kernels. Returns the screen lines.
std::string run_reported_kernels(int part, int repetitions)
{
    current_part = part;
    loop_multiplier = 200 * part_multiplier[part];
    for (int k = 0; k < KERNEL_ENTRIES; ++k) {
        repeat_count[part][k] = repetitions;
    }
    run_state = 1;
    repeats_done = 0;
    overhead_seconds = 0.0;
    testing::internal::CaptureStdout();
    run_kernels();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

void fill_for(int part, int k)
{
    current_part = part;
    current_span = span_table[part][k];
    k16_span = span_table[part][16];
    init_kernel_data(k);
}

std::string printed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class Livermore : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        platform_start(); // the x87 control word that the optimised build's forms rely on
        fake_set_elapsed_hundredths(0);
    }
};

/* --- kernel data --- */

TEST_F(Livermore, GeneratorRestartsForEachRun)
{
    value_generator generator;
    generator_start(generator);
    EXPECT_EQ(generator_next(generator), 0.099987502600975);
    EXPECT_EQ(generator_next(generator), 0.0999876548118634);
    EXPECT_EQ(generator_next(generator), 0.09998750241307067);

    fill_for(0, 1);
    EXPECT_EQ(kernel_scalars[39], 0.09998749903084136);
    // px is the first region of the second run that the fill leaves alone: G(2048) again.
    EXPECT_EQ(kernel_block[kernel_offset::px], kernel_block[2048]);
    EXPECT_NE(kernel_block[kernel_offset::px], kernel_block[kernel_offset::px - 1]);
}

TEST_F(Livermore, FilledRegions)
{
    fill_for(0, 1);
    EXPECT_EQ(u[0], 0.099987502600975);
    EXPECT_EQ(x[0], 0.09998737274178092);
    EXPECT_EQ(p[0][0], 1.0);
    EXPECT_EQ(p[1][0], 1.5);
    EXPECT_EQ(p[0][1], 257.0);
    EXPECT_EQ(p[511][3], 1024.5);
    EXPECT_EQ(dex[0], -9.998687557461814);
    EXPECT_EQ(d[1], 1.0199029222627507);
    EXPECT_EQ(d[299], 1.048715765524203);
    EXPECT_EQ(flx, 0.001);
    EXPECT_EQ(expmax, 20.0);
    EXPECT_EQ(e[95], 1);
    EXPECT_EQ(f[0], 1);
}

TEST_F(Livermore, RandomIndicesOfEachPart)
{
    const struct {
        int part;
        int first[5];
        int last;
    } cases[] = {
        {0, {3, 674, 435, 415, 389}, 6},
        {1, {762, 265, 226, 2, 222}, 699},
        {2, {490, 273, 798, 535, 736}, 533},
    };
    for (const auto& c : cases) {
        fill_for(c.part, 1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(ix[i], c.first[i]) << "part " << c.part << " ix[" << i << "]";
        }
        EXPECT_EQ(ix[1000], c.last) << "part " << c.part;
        EXPECT_EQ(grd[0], static_cast<double>(c.first[0])) << "part " << c.part;
    }
}

TEST_F(Livermore, ZoneTableOfPartThree)
{
    fill_for(0, 1); // m16 = 75 leaves 2, 4, ... in zone[31..59] from the earlier fill
    fill_for(2, 1); // m16 = 15
    std::vector<int> expected;
    for (int run = 0; run < 2; ++run) {
        for (int i = 1; i <= 15; ++i) {
            expected.push_back(2 * i);
        }
    }
    expected.push_back(15);
    for (int i = 2; i <= 15; ++i) {
        expected.push_back(2 * i);
    }
    for (int i = 1; i <= 15; ++i) {
        expected.push_back(2 * i);
    }
    EXPECT_EQ(std::vector<int>(zone, zone + 60), expected);
    EXPECT_EQ(plan[0], (2.0 / 1.0) * d[14]);
    EXPECT_EQ(plan[59], ((1.0 + 15) / 15) * d[14]);
}

TEST_F(Livermore, PerKernelFillValues)
{
    fill_for(0, 1);
    const double x500 = x[500];
    const double u1000 = u[1000];
    const double u100 = u[100];
    EXPECT_NE(x500, -1.0e10);

    fill_for(0, 24);
    EXPECT_EQ(x[500], -1.0e10);
    EXPECT_EQ(x_saved[500], -1.0e10);

    fill_for(1, 22); // n = 101
    EXPECT_EQ(u[100], (20.0 * 0.99) * v[100]);
    EXPECT_EQ(x[500], x500);

    fill_for(0, 16); // n = 75
    EXPECT_EQ(r, d[74]);
    EXPECT_EQ(s, d[73]);
    EXPECT_EQ(t, d[72]);
    EXPECT_EQ(u[100], u100);
    EXPECT_EQ(u[1000], u1000);
}

TEST_F(Livermore, StartKernelLoadsTheTables)
{
    const struct {
        int part;
        int multiplier;
        int k;
        int span;
        int k16;
        int passes_column;
        pass_count passes;
        int flops_column;
    } cases[] = {
        {0, 200, 1, 1001, 75, 7, 1400, 5},
        {1, 400, 21, 50, 40, 1, 400, 2},
        {2, 1600, 4, 27, 15, 38, 60800, 2},
        {2, 1600, 16, 15, 15, 14, 22400, 10},
    };
    for (const auto& c : cases) {
        current_part = c.part;
        loop_multiplier = c.multiplier;
        repeats_done = 0;
        start_kernel(c.k);
        EXPECT_EQ(current_span, c.span) << "kernel " << c.k;
        EXPECT_EQ(span_used[c.part][c.k], c.span) << "kernel " << c.k;
        EXPECT_EQ(k16_span, c.k16) << "kernel " << c.k;
        EXPECT_EQ(passes_used[c.part][c.k], c.passes_column) << "kernel " << c.k;
        EXPECT_EQ(passes_per_repeat, c.passes) << "kernel " << c.k;
        EXPECT_EQ(flops_per_pass_int[c.k], c.flops_column) << "kernel " << c.k;
        EXPECT_EQ(current_expected, expected_checksum[c.part][c.k]) << "kernel " << c.k;
        EXPECT_EQ(passes_done, 0);
    }
}

/* --- kernels, checksums and grades --- */

TEST_F(Livermore, EveryKernelAgreesWithItsExpectedChecksum)
{
    // Kernel 13's particles grow without bound, so it agrees in 4 or 5 digits only.
    const char* kernel13[] = {"1.202398894374147e+11", "9.816008496533524e+10", "3.847106924052533e+10"};
    const int kernel13_digits[] = {4, 4, 5};
    for (int part = 0; part < PARTS; ++part) {
        run_reported_kernels(part, 1);
        for (int k = 1; k <= KERNELS; ++k) {
            if (k == 13) {
                EXPECT_EQ(ok_digits[part][13], kernel13_digits[part]) << "part " << part + 1;
                EXPECT_EQ(printed("%.15e", kernel_checksum[part][13]), kernel13[part]) << "part " << part + 1;
            } else {
                EXPECT_GE(ok_digits[part][k], 15) << "part " << part + 1 << " kernel " << k << " checksum "
                                                  << printed("%.16g", kernel_checksum[part][k]);
            }
        }
    }
    EXPECT_EQ(printed("%.16g", kernel_checksum[0][1]), "51146.52693224671");
    EXPECT_EQ(printed("%.16g", kernel_checksum[2][3]), "0.2699309089320672");
    EXPECT_EQ(kernel_checksum[0][24], 500.0);
    EXPECT_EQ(kernel_checksum[1][24], 50.0);
    EXPECT_EQ(kernel_checksum[2][24], 13.0);
    EXPECT_EQ(kernel_checksum[0][4], 0.5999250595473891);
}

TEST_F(Livermore, RepetitionsStartFromTheSameData)
{
    for (int part = 0; part < PARTS; ++part) {
        run_reported_kernels(part, 1);
        std::vector<double> once(kernel_checksum[part] + 1, kernel_checksum[part] + KERNEL_ENTRIES);
        run_reported_kernels(part, 3);
        std::vector<double> thrice(kernel_checksum[part] + 1, kernel_checksum[part] + KERNEL_ENTRIES);
        for (int k = 1; k <= KERNELS; ++k) {
            EXPECT_EQ(thrice[k - 1], once[k - 1]) << "part " << part + 1 << " kernel " << k;
        }
    }
}

TEST_F(Livermore, FlopCountsAndKernelSixteensCounters)
{
    run_reported_kernels(0, 1);
    EXPECT_EQ(total_flops[0][6], 2380800.0); // 31 * 64 * 600 * 2
    EXPECT_EQ(total_flops[0][16], 2650000.0);
    EXPECT_EQ(k16_steps, 375000);
    EXPECT_EQ(k16_evals, 190000);
    EXPECT_EQ(k16_zone_value, 75);
    EXPECT_EQ(k16_outer, 1);
    EXPECT_EQ(total_flops[0][21], 200.0 * 625 * 101 * 2);

    run_reported_kernels(0, 2);
    EXPECT_EQ(total_flops[0][6], 2 * 2380800.0);
    EXPECT_EQ(total_flops[0][16], 2 * 2650000.0);
}

TEST_F(Livermore, KernelLinesOfTheReportedRun)
{
    // With the clock standing still each kernel's net time is 0, so its rate is infinite.
    const std::string screen = run_reported_kernels(0, 1);
    const std::string first_line = screen.substr(0, screen.find('\n') + 1);
    EXPECT_EQ(first_line, " 1   7 x   1  5  7.007000e+06  0.00     inf 1001  5.114652693224671e+04 16\n");
    EXPECT_NE(screen.find("\n24   5 x   1  1  1.000000e+06  0.00     inf 1001  5.000000000000000e+02 16\n"),
              std::string::npos);
    run_state = -5; // calibration rounds print nothing
    testing::internal::CaptureStdout();
    run_kernels();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Livermore, NetTimeAndRateOfTheLastRepetition)
{
    // Kernel 24 of part 3, second of two repetitions, 5 seconds after its start: the net time
    // loses 36,800 passes x 2 repetitions x 1 microsecond of bookkeeping.
    current_part = 2;
    loop_multiplier = 1600;
    repeats_done = 0;
    fake_set_elapsed_hundredths(0);
    start_kernel(24);
    EXPECT_EQ(kernel_start_time, 0.0);
    fake_set_elapsed_hundredths(1234);
    repeats_done = 1;
    start_kernel(24); // a later repetition keeps the start time
    EXPECT_EQ(kernel_start_time, 0.0);

    repeat_count[2][24] = 2;
    passes_done = passes_per_repeat - 1;
    overhead_seconds = 1.0e-6;
    min_location = 13;
    run_state = 1;
    fake_set_elapsed_hundredths(500);
    testing::internal::CaptureStdout();
    finish_pass(24);
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(kernel_seconds[2][24], 5.0 - 36800 * 2 * 1.0e-6);
    EXPECT_EQ(total_flops[2][24], 2.0 * 26 * 36800);
    EXPECT_DOUBLE_EQ(kernel_mflops[2][24], 1.9136 / kernel_seconds[2][24]);
    EXPECT_EQ(line, "24  23 x   2  1  1.913600e+06  4.93    0.39   27  1.300000000000000e+01 16\n");
    EXPECT_EQ(repeats_done, 0);
}

TEST_F(Livermore, NetSecondsNeverNegative)
{
    const struct {
        double span;
        double bookkeeping;
        double net;
    } cases[] = {
        {5.0, 0.5, 4.5},
        {5.0, 5.0, 0.0},
        {0.0, 0.0, 0.0},
        // Bookkeeping measured larger than the span it ran in: the span is kept whole.
        {5.0, 5.01, 5.0},
        {0.01, 517.0, 0.01},
        {0.0, 0.001, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net_seconds(c.span, c.bookkeeping), c.net) << c.span << " less " << c.bookkeeping;
    }

    // A kernel whose subtracted bookkeeping exceeds its span prints its span and a positive rate.
    current_part = 2;
    loop_multiplier = 1600;
    repeats_done = 0;
    fake_set_elapsed_hundredths(0);
    start_kernel(24);
    repeat_count[2][24] = 1;
    passes_done = passes_per_repeat - 1;
    overhead_seconds = 1.0e-3; // 36,800 passes: 36.8 s of bookkeeping in a span of 5 s
    run_state = 1;
    fake_set_elapsed_hundredths(500);
    testing::internal::CaptureStdout();
    finish_pass(24);
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(kernel_seconds[2][24], 5.0);
    EXPECT_DOUBLE_EQ(kernel_mflops[2][24], 0.9568 / 5.0);
    // The line of "%2d %3d x%4d %2d %13.6e %5.2f%8.2f %4d %22.15e %2d\n": its figures up to the
    // rate, then the span, checksum and digits at their widths. (No <regex> here: g++ 12 warns
    // falsely inside it at this test's -O2.)
    EXPECT_EQ(line.substr(0, 43), "24  23 x   1  1  9.568000e+05  5.00    0.19") << line;
    EXPECT_EQ(line.size(), 43u + 5u + 23u + 3u + 1u) << line;
    EXPECT_EQ(line.back(), '\n');
}

TEST_F(Livermore, MatchingDigits)
{
    const struct {
        double expected;
        double checksum;
        int digits;
    } cases[] = {
        {1.0, 1.01, 2},
        {1.0, 1.1, 1},
        {2.0, 1.0, 0},
        {1.0, 1.00000003, 8},
        {1.0, 1.0000000001, 10},
        {-3.0, 3.0, 0},
        {0.0, 5.0, 0},
        {7.25, 7.25, 16},
        {-7.25, -7.25, 16},
        {1.0, std::nextafter(1.0, 2.0), 16},
        {2.0, std::nextafter(2.0, 0.0), 16},
        {565076.0, 565075.0, 6},
    };
    current_part = 1;
    for (const auto& c : cases) {
        current_expected = c.expected;
        kernel_checksum[1][5] = c.checksum;
        count_matching_digits(5);
        EXPECT_EQ(ok_digits[1][5], c.digits) << c.expected << " against " << c.checksum;
    }
}

/* --- calibration rules --- */

TEST_F(Livermore, ResolvedOverheadCosts)
{
    // Rounds of (seconds, calls), in order: how many lasted 1 second or more, and the smallest
    // cost per call among those.
    const struct {
        const char* name;
        std::vector<std::pair<double, pass_count>> rounds;
        int resolved;
        double smallest;
    } cases[] = {
        {"a round under 1 second is not taken", {{0.99, 1000}}, 0, HUGE_VAL},
        {"one long round", {{1.0, 1000}}, 1, 1e-3},
        {"100 clock steps read a hair under 1 s", {{1.01 - 0.01 - 1e-12, 1000}}, 1, (1.0 - 1e-12) / 1000},
        {"a stalled round, then a clean one", {{25.0, 1000}, {2.0, 2000}}, 2, 1e-3},
        {"a clean round, then a stalled one", {{0.5, 1000}, {2.0, 2000}, {25.0, 4000}}, 2, 1e-3},
    };
    for (const auto& c : cases) {
        resolved_costs costs;
        for (const auto& round : c.rounds) {
            add_round_cost(costs, round.first, round.second);
        }
        EXPECT_EQ(costs.rounds, c.resolved) << c.name;
        EXPECT_DOUBLE_EQ(costs.smallest, c.smallest) << c.name;
    }
    // No round long enough: the last round's cost, as it stands.
    EXPECT_EQ(overhead_per_call(resolved_costs{}, 0.5, 1000000), 0.5e-6);
    EXPECT_EQ(overhead_per_call(resolved_costs{}, 0.0, 1000), 0.0);
    resolved_costs costs;
    add_round_cost(costs, 2.0, 2000000);
    EXPECT_EQ(overhead_per_call(costs, 30.0, 4000000), 1e-6);
}

TEST_F(Livermore, OverheadRounds)
{
    resolved_costs two; // two rounds of 1 second or more
    two.rounds = 2;
    two.smallest = 1e-6;
    resolved_costs alone; // one
    alone.rounds = 1;
    alone.smallest = 1e-6;
    const struct {
        double t;
        const resolved_costs& costs;
        int state;
        pass_count passes;
        int state_after;
        pass_count passes_after;
    } cases[] = {
        {0.0, alone, -19, 1000, -19, 10000},
        {0.09, alone, -15, 100000, -15, 1000000},
        {0.1, alone, -15, 100000, -15, 200000},
        {5.0, two, -10, 8000000, -10, 16000000},
        {5.01, two, -10, 8000000, 0, 8000000},
        // A round over 5 seconds without another long round beside it goes on growing.
        {5.01, alone, -10, 8000000, -10, 16000000},
        {25.0, alone, -19, 10000, -19, 20000},
        {0.0, alone, 0, 1000, 0, 1000}, // the twentieth round
        {25.0, alone, 0, 1000, 0, 1000},
        {1.83, alone, -8, 1600000000, -8, 3200000000LL},
        // A clock that stands still: the count stops at the largest 64-bit count.
        {0.0, alone, -3, 1000000000000000000LL, -3, INT64_MAX},
        {0.0, alone, -2, INT64_MAX, -2, INT64_MAX},
        {1.0, alone, -2, 4611686018427387904LL, -2, INT64_MAX}, // 2^62 doubled
    };
    for (const auto& c : cases) {
        int state = c.state;
        pass_count passes = c.passes;
        next_overhead_round(c.t, c.costs, state, passes);
        EXPECT_EQ(state, c.state_after) << "t " << c.t;
        EXPECT_EQ(passes, c.passes_after) << "t " << c.t;
    }
}

// An overhead round on the fake clock: each call costs call_seconds, and the rounds listed in
// stalls last stall_seconds longer.
double call_seconds = 0.0;
double stall_seconds = 0.0;
std::vector<int> stalls;
std::vector<pass_count> round_calls;
double fake_seconds = 0.0;

void scripted_overhead_round()
{
    round_calls.push_back(passes_per_repeat);
    fake_seconds += static_cast<double>(passes_per_repeat) * call_seconds;
    for (const int stalled : stalls) {
        if (stalled == static_cast<int>(round_calls.size())) {
            fake_seconds += stall_seconds;
        }
    }
    fake_set_elapsed_hundredths(static_cast<std::uint64_t>(fake_seconds * 100.0));
}

TEST_F(Livermore, OverheadAfterAStall)
{
    // At 1.3 microseconds a call a quiet calibration runs 1000 to 6,400,000 calls (8.32 s).
    std::vector<pass_count> quiet{1000, 10000, 100000, 200000, 400000, 800000, 1600000, 3200000, 6400000};
    const struct {
        const char* name;
        std::vector<int> stalled_rounds;
        std::vector<pass_count> calls;
    } cases[] = {
        {"quiet", {}, quiet},
        // The stalled round alone is long: the loop goes on, doubling from it.
        {"first round", {1}, {1000, 2000, 20000, 200000, 400000, 800000, 1600000, 3200000, 6400000}},
        {"fifth round", {5}, quiet},
        {"sixth round", {6}, quiet},
        // Long rounds before it: the loop ends with the stalled round, and takes their cost.
        {"last but one round", {8}, {1000, 10000, 100000, 200000, 400000, 800000, 1600000, 3200000}},
        {"last round", {9}, quiet},
    };
    for (const auto& c : cases) {
        call_seconds = 1.3e-6;
        stall_seconds = 20.0;
        stalls = c.stalled_rounds;
        round_calls.clear();
        fake_seconds = 0.0;
        fake_set_elapsed_hundredths(0);
        passes_per_repeat = 1000;
        testing::internal::CaptureStdout();
        const double overhead = measure_overhead(scripted_overhead_round);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(round_calls, c.calls) << c.name;
        EXPECT_EQ(run_state, 0) << c.name;
        // The clock steps of 0.01 s leave 1 % on the shortest round taken, of 1.04 s.
        EXPECT_NEAR(overhead, 1.3e-6, 0.013e-6) << c.name;
    }

    // A clock that stands still: twenty rounds, and the last round's cost of 0.
    call_seconds = 0.0;
    stalls.clear();
    round_calls.clear();
    fake_seconds = 0.0;
    passes_per_repeat = 1000;
    testing::internal::CaptureStdout();
    EXPECT_EQ(measure_overhead(scripted_overhead_round), 0.0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(round_calls.size(), 20u);
}

TEST_F(Livermore, OverheadProbeBeyondThirtyTwoBits)
{
    // The last call of an overhead round of 3,200,000,000 passes: the net time subtracts the
    // whole count times the cost of one call, which a 32-bit count would wrap.
    current_part = 0;
    repeat_count[0][0] = 1;
    run_state = -12;
    passes_per_repeat = 3200000000LL;
    passes_done = passes_per_repeat - 1;
    repeats_done = 0;
    overhead_seconds = 1.0e-9;
    kernel_start_time = 0.0;
    fake_set_elapsed_hundredths(500);
    finish_pass(0);
    EXPECT_EQ(passes_done, passes_per_repeat);
    EXPECT_EQ(repeats_done, 0);
    EXPECT_NEAR(kernel_seconds[0][0], 5.0 - 3.2, 1e-12);
    EXPECT_EQ(total_flops[0][0], 0.0);
}

TEST_F(Livermore, KernelSixteenBeyondThirtyTwoBits)
{
    // The last pass of a calibration round of kernel 16 on a fast machine: 40,000,000 passes of
    // 75 steps and 38 evaluations, counts a 32-bit int would overflow.
    current_part = 0;
    repeat_count[0][16] = 1;
    run_state = -3;
    passes_per_repeat = 40000000;
    passes_done = passes_per_repeat - 1;
    repeats_done = 0;
    current_span = 75;
    k16_steps = 75LL * passes_per_repeat;
    k16_evals = 38LL * passes_per_repeat;
    k16_zone_value = 75;
    k16_outer = 1;
    overhead_seconds = 0.0;
    kernel_start_time = 0.0;
    fake_set_elapsed_hundredths(0);
    finish_pass(16);
    EXPECT_EQ(kernel_checksum[0][16], 4520000076.0); // 113 x 40,000,000 + 75 + 1
    EXPECT_EQ(total_flops[0][16], 21200000000.0);    // 2 x 3e9 + 10 x 1.52e9
}

TEST_F(Livermore, PartRoundKernelTimes)
{
    double seconds[KERNEL_ENTRIES];
    for (int k = 0; k < KERNEL_ENTRIES; ++k) {
        seconds[k] = 0.5;
    }
    seconds[0] = 0.0; // entry 0 belongs to no kernel
    EXPECT_TRUE(settle_kernel_times(seconds));
    seconds[3] = 0.07;
    EXPECT_TRUE(settle_kernel_times(seconds));
    EXPECT_EQ(seconds[3], 0.07);

    seconds[1] = 0.0699;
    seconds[24] = -0.01;
    EXPECT_FALSE(settle_kernel_times(seconds));
    EXPECT_EQ(seconds[1], 0.05);
    EXPECT_EQ(seconds[24], 0.05);
    EXPECT_EQ(seconds[3], 0.07);
    EXPECT_EQ(seconds[2], 0.5);
}

TEST_F(Livermore, PartRounds)
{
    const struct {
        double t;
        bool all_done;
        int state;
        int multiplier;
        int state_after;
        int multiplier_after;
    } cases[] = {
        {0.5, false, -19, 8, -19, 16},
        {0.999, false, -19, 8, -19, 16},
        {1.0, false, -19, 8, -19, 8},
        {0.5, true, -19, 8, 0, 8},
        {3.0, true, -12, 64, 0, 64},
        {0.5, false, 0, 8, 0, 8}, // the twentieth round
        // Many short rounds: the multiplier stops at the largest int.
        {0.5, false, -3, 1073741824, -3, INT_MAX},
        {0.5, false, -2, INT_MAX, -2, INT_MAX},
    };
    for (const auto& c : cases) {
        int state = c.state;
        int multiplier = c.multiplier;
        next_part_round(c.t, c.all_done, state, multiplier);
        EXPECT_EQ(state, c.state_after) << "t " << c.t;
        EXPECT_EQ(multiplier, c.multiplier_after) << "t " << c.t;
    }
}

TEST_F(Livermore, RepeatCounts)
{
    const struct {
        double seconds;
        int multiplier;
        int target;
        int repeats;
    } cases[] = {
        {0.5, 16, 200, 1},
        {0.1, 1024, 200, 257},
        {0.05, 64, 200, 33},
        {0.07, 4096, 1600, 183},
        {5.0, 200, 200, 2},
        // A multiplier held at the largest int: the count is held there too.
        {0.05, INT_MAX, 200, 1073741824},
        {0.05, INT_MAX, 1, INT_MAX},
        {0.07, INT_MAX, 1, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(part_repeat_count(c.seconds, static_cast<double>(c.multiplier) / c.target), c.repeats)
            << c.seconds << " s at " << c.multiplier;
    }
}

/* --- statistics --- */

class LivermoreStatistics : public Livermore
{
  protected:
    // Part 1 runs at k MFLOPS, part 2 at 2k, part 3 at 48/k, for kernel k.
    void SetUp() override
    {
        Livermore::SetUp();
        for (int k = 1; k <= KERNELS; ++k) {
            kernel_mflops[0][k] = k;
            kernel_mflops[1][k] = 2.0 * k;
            kernel_mflops[2][k] = 48.0 / k;
            for (int part = 0; part < PARTS; ++part) {
                span_used[part][k] = span_table[part][k];
            }
        }
    }
    static long double harmonic_24() // 1 + 1/2 + ... + 1/24
    {
        long double sum = 0.0L;
        for (int k = 1; k <= 24; ++k) {
            sum += 1.0L / k;
        }
        return sum;
    }
};

TEST_F(LivermoreStatistics, PerPart)
{
    const double log_factorial = std::lgamma(25.0); // ln 24!
    const struct {
        int part;
        double maximum, average, geometric, harmonic, minimum;
        int do_span;
    } cases[] = {
        {0, 24.0, 12.5, std::exp(log_factorial / 24), 24.0 / static_cast<double>(harmonic_24()), 1.0, 471},
        {1, 48.0, 25.0, 2.0 * std::exp(log_factorial / 24), 48.0 / static_cast<double>(harmonic_24()), 2.0,
         90},
        {2, 48.0, 2.0 * static_cast<double>(harmonic_24()), 48.0 / std::exp(log_factorial / 24),
         24.0 * 48.0 / 300.0, 2.0, 19},
    };
    for (const auto& c : cases) {
        rate_statistics statistics;
        compute_part_statistics(c.part, statistics);
        EXPECT_EQ(statistics.maximum, c.maximum) << "part " << c.part;
        EXPECT_NEAR(statistics.average, c.average, 1e-13 * c.average) << "part " << c.part;
        EXPECT_NEAR(statistics.geometric, c.geometric, 1e-13 * c.geometric) << "part " << c.part;
        EXPECT_NEAR(statistics.harmonic, c.harmonic, 1e-13 * c.harmonic) << "part " << c.part;
        EXPECT_EQ(statistics.minimum, c.minimum) << "part " << c.part;
        EXPECT_EQ(statistics.do_span, c.do_span) << "part " << c.part;
    }
}

TEST_F(LivermoreStatistics, OverallIsWeighted)
{
    const double h = static_cast<double>(harmonic_24());
    const double log_factorial = std::lgamma(25.0);
    // Weights 1, 2, 1 over 96 kernel slots.
    const double average = (300.0 + 2 * 600.0 + 48.0 * h) / 96.0;
    const double geometric = std::exp(
        (log_factorial + 2 * (24 * std::log(2.0) + log_factorial) + (24 * std::log(48.0) - log_factorial)) /
        96.0);
    const double harmonic = 96.0 / (h + 2 * (h / 2) + 300.0 / 48.0);
    rate_statistics overall;
    compute_overall_statistics(overall);
    EXPECT_EQ(overall.maximum, 48.0);
    EXPECT_NEAR(overall.average, average, 1e-13 * average);
    EXPECT_NEAR(overall.geometric, geometric, 1e-13 * geometric);
    EXPECT_NEAR(overall.harmonic, harmonic, 1e-13 * harmonic);
    EXPECT_EQ(overall.minimum, 1.0);
    EXPECT_EQ(overall.do_span, 167);

    // The minimum starts from part 1's kernel 1 and takes any smaller rate of any part.
    kernel_mflops[2][7] = 0.25;
    compute_overall_statistics(overall);
    EXPECT_EQ(overall.minimum, 0.25);
}

TEST_F(LivermoreStatistics, StatisticLines)
{
    rate_statistics statistics;
    compute_part_statistics(0, statistics);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    write_statistics(file, statistics);
    std::rewind(file);
    char text[1024] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, length), "                     Maximum   Rate   24.00 \n"
                                         "                     Average   Rate   12.50 \n"
                                         "                     Geometric Mean    9.80 \n"
                                         "                     Harmonic  Mean    6.36 \n"
                                         "                     Minimum   Rate    1.00 \n\n"
                                         "                     Do Span    471\n\n");
}

} // namespace
