// Calibration rules of the Dhrystone drivers: single decisions and whole calibrations on
// machines of a given speed, read through a clock of whole hundredths.
#include "classic/dhrystone/dhry_calibration.h"
#include "shared/clock_seconds.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct judgement {
    std::int64_t run_count;   // count of the pass just measured
    std::int32_t rounds_left; // after that pass's start
    double user_time;
    std::int64_t next_count;
    std::int32_t next_rounds_left;
};

// Cases that hold for both versions.
const judgement common_judgements[] = {
    {10000, 9, 5.01, 10000, 0},                             // over 5.0 s ends
    {10000, 9, 5.0, 10000, 9},                              // exactly 5.0 neither ends nor grows
    {10000, 9, 4.99, 10000, 9}, {10000, 9, 0.1, 10000, 9},  // exactly 0.1 does not grow fivefold
    {10000, 9, 0.09, 50000, 9},                             // under 0.1 s grows fivefold
    {10000, 9, 0.0, 50000, 9},  {10000, 0, 0.09, 10000, 0}, // the last allowed pass keeps the count it ran
    {10000, 0, 3.0, 10000, 0},  {10000, 0, 6.0, 10000, 0},
};

TEST(DhrystoneCalibration, OnePassJudged)
{
    for (const judgement& c : common_judgements) {
        SCOPED_TRACE(c.user_time);
        std::uint32_t count_1_1 = static_cast<std::uint32_t>(c.run_count);
        std::int32_t rounds_1_1 = c.rounds_left;
        judge_pass_1_1(count_1_1, rounds_1_1, c.user_time);
        EXPECT_EQ(count_1_1, c.next_count);
        EXPECT_EQ(rounds_1_1, c.next_rounds_left);

        std::int32_t count_2_1 = static_cast<std::int32_t>(c.run_count);
        std::int32_t rounds_2_1 = c.rounds_left;
        judge_pass_2_1(count_2_1, rounds_2_1, c.user_time);
        EXPECT_EQ(count_2_1, c.next_count);
        EXPECT_EQ(rounds_2_1, c.next_rounds_left);
    }
}

// 1.1 wraps modulo 2^32; 2.1 stops at the largest count whose check cell (10 + runs) fits.
TEST(DhrystoneCalibration, CountersAtTheirLimits)
{
    const std::int32_t limit = 2147483637;
    ASSERT_EQ(RUN_COUNT_LIMIT_2_1, limit);
    const judgement cases_1_1[] = {
        {1000000000, 5, 0.09, 705032704, 5}, // 5e9 mod 2^32
        {3000000000, 5, 1.0, 3000000000, 5},
    };
    for (const judgement& c : cases_1_1) {
        std::uint32_t count = static_cast<std::uint32_t>(c.run_count);
        std::int32_t rounds = c.rounds_left;
        judge_pass_1_1(count, rounds, c.user_time);
        EXPECT_EQ(count, c.next_count);
        EXPECT_EQ(rounds, c.next_rounds_left);
    }
    std::uint32_t wrapping = 3000000000u;
    std::int32_t rounds = 5;
    start_pass_1_1(wrapping, rounds);
    EXPECT_EQ(wrapping, 1705032704u); // 6e9 mod 2^32
    EXPECT_EQ(rounds, 4);

    const judgement cases_2_1[] = {
        {400000000, 5, 0.09, 2000000000, 5}, {500000000, 5, 0.09, limit, 5}, // fivefold would pass the limit
        {limit, 5, 3.0, limit, 0}, // a pass at the limit is the last
        {limit, 5, 0.05, limit, 0},          {limit - 1, 5, 3.0, limit - 1, 5},
    };
    for (const judgement& c : cases_2_1) {
        SCOPED_TRACE(c.run_count);
        std::int32_t count = static_cast<std::int32_t>(c.run_count);
        std::int32_t left = c.rounds_left;
        judge_pass_2_1(count, left, c.user_time);
        EXPECT_EQ(count, c.next_count);
        EXPECT_EQ(left, c.next_rounds_left);
    }
    const std::int64_t starts[][2] = {
        {1000000000, 2000000000}, {1073741818, 2147483636}, {1073741819, limit}, {limit, limit}};
    for (const auto& s : starts) {
        std::int32_t count = static_cast<std::int32_t>(s[0]);
        std::int32_t left = 5;
        start_pass_2_1(count, left);
        EXPECT_EQ(count, s[1]);
        EXPECT_EQ(left, 4);
    }
}

TEST(DhrystoneCalibration, ShortMeasurementsRefused)
{
    const struct {
        double user_time;
        bool refused;
    } cases[] = {
        {1.99, true},  {clock_seconds_divide(207) - clock_seconds_divide(7), true}, // 1.9999999999999998
        {2.0, false},  {clock_seconds_divide(200) - clock_seconds_divide(0), false},
        {2.01, false}, {0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user_time);
        EXPECT_EQ(measured_time_too_small(c.user_time), c.refused);
    }
}

// The counts of the passes of a whole calibration, each pass timed by pass_time (seconds
// for a run count).
template <typename Count, typename Start, typename Judge, typename Timing>
std::vector<std::int64_t> calibration_counts(Start start, Judge judge, Timing pass_time)
{
    std::vector<std::int64_t> counts;
    Count run_count = CALIBRATION_START_COUNT;
    std::int32_t rounds_left = CALIBRATION_ROUNDS;
    do {
        start(run_count, rounds_left);
        double user_time = pass_time(std::int64_t{run_count});
        counts.push_back(run_count);
        judge(run_count, rounds_left, user_time);
    } while (rounds_left > 0);
    EXPECT_EQ(run_count, counts.back()); // the reported count is the last pass's
    return counts;
}

// A machine of the given speed, read through the clock in whole hundredths.
auto machine(std::int64_t runs_per_second)
{
    return [runs_per_second](std::int64_t runs) {
        auto hundredths = static_cast<std::uint32_t>(runs * 100 / runs_per_second);
        return clock_seconds_divide(hundredths) - clock_seconds_divide(0);
    };
}

TEST(DhrystoneCalibration, WholeCalibrations)
{
    using counts = std::vector<std::int64_t>;
    const counts two_million = {10000, 100000, 1000000, 2000000, 4000000, 8000000, 16000000};
    const counts ten_passes = {10000, 20000, 40000, 80000, 160000, 320000, 640000, 1280000, 2560000, 5120000};
    const counts wrapped = {10000,      100000,     1000000,    10000000,   100000000,
                            1000000000, 2000000000, 4000000000, 3705032704, 3115098112};
    const counts limited = {10000, 100000, 1000000, 10000000, 100000000, 1000000000, 2000000000, 2147483637};
    const counts stopped_clock = {10000, 100000, 1000000, 10000000, 100000000, 1000000000, 2147483637};
    auto one_second = [](std::int64_t) { return 1.0; };
    auto no_time = [](std::int64_t) { return 0.0; };

    EXPECT_EQ(calibration_counts<std::uint32_t>(start_pass_1_1, judge_pass_1_1, machine(2000000)),
              two_million);
    EXPECT_EQ(calibration_counts<std::int32_t>(start_pass_2_1, judge_pass_2_1, machine(2000000)),
              two_million);
    // No pass over 5.0 s: the tenth is reported.
    EXPECT_EQ(calibration_counts<std::uint32_t>(start_pass_1_1, judge_pass_1_1, one_second), ten_passes);
    EXPECT_EQ(calibration_counts<std::int32_t>(start_pass_2_1, judge_pass_2_1, one_second), ten_passes);
    // Faster than either counter can follow.
    EXPECT_EQ(calibration_counts<std::uint32_t>(start_pass_1_1, judge_pass_1_1, machine(2000000000)),
              wrapped);
    EXPECT_EQ(calibration_counts<std::int32_t>(start_pass_2_1, judge_pass_2_1, machine(2000000000)), limited);
    EXPECT_EQ(calibration_counts<std::int32_t>(start_pass_2_1, judge_pass_2_1, no_time), stopped_clock);
}

} // namespace
