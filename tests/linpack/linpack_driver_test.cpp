// The Linpack run's rules: the residual line of the first solve, the time-table rows, the
// calibration with a scripted clock, the pass count and the headline.
#include "linpack_driver.h"
#include "linpack_kernels.h"
#include "overhead_rounds.h"

#include "fake_seams.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

TEST(Linpack, ResidualLineOfTheFirstSolve)
{
    order_n = 100;
    lead_dim_a = 201;
    double norm = 0.0;
    matgen(matrix_a, lead_dim_a, order_n, vector_b, norm);
    dgefa(matrix_a, lead_dim_a, order_n, pivot_index, zero_pivot_index);
    EXPECT_EQ(zero_pivot_index, 0);
    dgesl(matrix_a, lead_dim_a, order_n, pivot_index, vector_b, 0);

    residual_figures f = check_solution(order_n);
    EXPECT_EQ(f.matrix_norm, 1.99859619140625);
    char line[128];
    std::snprintf(line, sizeof line, "%6.1f %17.8e%17.8e%17.8e%17.8e", f.norm_resid, f.resid, f.machep,
                  f.x0_minus_1, f.xn1_minus_1);
    EXPECT_STREQ(line, "   1.7    7.41628980e-14   2.22044605e-16  -1.49880108e-14  -1.89848137e-14");
}

TEST(Linpack, TimeTableRowRule)
{
    const double flop_count = linpack_flop_count(100);
    EXPECT_EQ(flop_count, 686666.6666666666);
    struct {
        double dgefa_seconds;
        double dgesl_seconds;
        const char* mflops; // %.2f
        const char* unit;   // %.4f
        const char* ratio;  // %.4f
    } cases[] = {
        {0.45, 0.05, "1.37", "1.4563", "8.9286"},
        {0.0, 0.0, "0.00", "0.0000", "0.0000"},
        {0.01, -0.02, "0.00", "0.0000", "-0.1786"}, // a negative total after the overhead
        {0.04828, 0.00147, "13.80", "0.1449", "0.8884"},
    };
    for (const auto& c : cases) {
        time_table[0][3] = c.dgefa_seconds;
        time_table[1][3] = c.dgesl_seconds;
        complete_time_column(3, flop_count);
        EXPECT_EQ(time_table[2][3], c.dgefa_seconds + c.dgesl_seconds);
        EXPECT_EQ(format("%.2f", time_table[3][3]), c.mflops) << c.dgefa_seconds;
        EXPECT_EQ(format("%.4f", time_table[4][3]), c.unit) << c.dgefa_seconds;
        EXPECT_EQ(format("%.4f", time_table[5][3]), c.ratio) << c.dgefa_seconds;
    }
}

// A calibration round that takes the next scripted number of hundredths on the fake clock.
std::vector<int> round_hundredths;
std::vector<int> round_counts;
std::uint64_t fake_now = 0;

void scripted_round(int count)
{
    fake_now += round_hundredths.at(round_counts.size());
    round_counts.push_back(count);
    fake_set_elapsed_hundredths(fake_now);
}

void start_script(std::vector<int> hundredths)
{
    round_hundredths = std::move(hundredths);
    round_counts.clear();
    fake_now = 0;
    fake_set_elapsed_hundredths(0);
}

TEST(Linpack, CalibrationRounds)
{
    std::vector<int> doubling{10};
    for (int i = 1; i < 20; i++) {
        doubling.push_back(doubling.back() * 2);
    }
    // A clock that stands still: tenfold every round until the count stops at INT_MAX.
    std::vector<int> stalled{10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    stalled.resize(20, INT_MAX);
    struct {
        const char* name;
        std::vector<int> hundredths;
        std::vector<int> counts;
        int used_count; // the round whose figures are returned
        double used_seconds;
    } cases[] = {
        // A round over 5 s ends it once another round of 1 s or more was timed, and the one of
        // smaller cost per call is used.
        {"over 5 s ends with a second long round", {501, 1000}, {10, 20}, 20, 10.0},
        {"exactly 5.00 s goes on", {500, 1001}, {10, 20}, 10, 5.0},
        {"under 0.1 s grows tenfold", {9, 600, 1190}, {10, 100, 200}, 200, 11.9},
        {"0.1 s doubles", {10, 600, 1199}, {10, 20, 40}, 40, 11.99},
        {"ends at once after shorter long rounds", {50, 110, 219, 501}, {10, 20, 40, 80}, 40, 2.19},
        {"a round of 0.99 s is not long", {99, 501, 1000}, {10, 20, 40}, 40, 10.0},
        // A stall: a long round alone goes on; one beside a clean long round ends the loop.
        {"a stalled first round",
         {2000, 1, 4, 8, 16, 32, 64, 128, 255, 520},
         {10, 20, 200, 2000, 20000, 40000, 80000, 160000, 320000, 640000},
         320000,
         2.55},
        {"a stalled round after a long one", {100, 2200}, {10, 20}, 10, 1.0},
        {"the twentieth round ends it", std::vector<int>(20, 100), doubling, doubling.back(), 1.0},
        {"a clock that stands still", std::vector<int>(20, 0), stalled, INT_MAX, 0.0},
    };
    for (const auto& c : cases) {
        start_script(c.hundredths);
        int count = 10;
        timed_round used = calibrate(count, scripted_round);
        EXPECT_EQ(round_counts, c.counts) << c.name;
        EXPECT_EQ(count, c.counts.back()) << c.name;
        EXPECT_EQ(used.count, c.used_count) << c.name;
        EXPECT_NEAR(used.seconds, c.used_seconds, 1e-9) << c.name;
    }
}

TEST(Linpack, MatgenCostFromTwoHalves)
{
    struct {
        int count;
        std::vector<int> hundredths; // of each half
        std::vector<int> counts;
        double cost;
    } cases[] = {
        {3200, {368, 368}, {1600, 1600}, 0.0023},
        {3200, {2368, 368}, {1600, 1600}, 0.0023}, // a stall in either half
        {3200, {368, 2368}, {1600, 1600}, 0.0023},
        {11, {50, 72}, {5, 6}, 0.1},
        {1, {30}, {1}, 0.3},
        {10, {0, 0}, {5, 5}, 0.0},
    };
    for (const auto& c : cases) {
        start_script(c.hundredths);
        EXPECT_NEAR(half_rounds_cost(c.count, scripted_round), c.cost, 1e-12) << c.count;
        EXPECT_EQ(round_counts, c.counts) << c.count;
    }
}

TEST(Linpack, NetSecondsNeverNegative)
{
    struct {
        double span;
        double overhead;
        double net;
    } cases[] = {
        {5.0, 1.0, 4.0},
        {1.0, 1.0, 0.0},
        {0.0, 0.0, 0.0},
        // A matgen cost measured larger than the span it ran in: the span is kept whole.
        {1.0, 3.5, 1.0},
        {0.0, 0.0046, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net_seconds(c.span, c.overhead), c.net) << c.span << " less " << c.overhead;
    }
}

TEST(Linpack, PassesForFiveSeconds)
{
    struct {
        int passes;
        double elapsed;
        int expected;
    } cases[] = {{1000, 5.5, 909},
                 {1000, 5.01, 998},
                 {160, 8.35, 95},
                 {10, 100.0, 1},
                 {1, 5.01, 1},
                 // A round of no measurable time keeps its count; a quotient past INT_MAX stops there.
                 {1000, 0.0, 1000},
                 {INT_MAX, 0.0, INT_MAX},
                 {INT_MAX, 1.0, INT_MAX},
                 {1000000000, 0.01, INT_MAX},
                 {429496729, 1.0, 2147483645}};
    for (const auto& c : cases) {
        EXPECT_EQ(passes_for_five_seconds(c.passes, c.elapsed), c.expected) << c.passes << " " << c.elapsed;
    }
}

TEST(Linpack, HeadlineTakesTheSmallerAverage)
{
    struct {
        double first;
        double second;
        double expected;
    } cases[] = {{13.78, 13.86, 13.78}, {13.86, 13.78, 13.78}, {13.78, 13.78, 13.78}, {0.0, -0.0, 0.0}};
    for (const auto& c : cases) {
        double rating = headline_rating(c.first, c.second);
        EXPECT_EQ(rating, c.expected) << c.first << " " << c.second;
        // Equal averages keep the first set's: shown by the sign of a zero.
        EXPECT_EQ(std::signbit(rating), std::signbit(c.expected)) << c.first << " " << c.second;
    }
}

} // namespace
