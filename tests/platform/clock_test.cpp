// Process clock arithmetic and the seconds clock in its four build forms.
#include "clock_seconds.h"
#include "fake_seams.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

namespace
{

constexpr std::uint32_t time_of_day(int h, int m, int s, int hundredths)
{
    return static_cast<std::uint32_t>(((h * 60 + m) * 60 + s) * 100 + hundredths);
}

TEST(ProcessClock, ReadingIsTimeOfDayDifferenceModuloOneDay)
{
    struct {
        std::uint32_t start, now, reading;
    } cases[] = {
        {time_of_day(10, 0, 0, 0), time_of_day(10, 0, 0, 0), 0},
        {time_of_day(10, 0, 0, 0), time_of_day(10, 0, 1, 50), 150},
        {time_of_day(23, 59, 59, 99), time_of_day(0, 0, 0, 1), 2},       // across midnight
        {time_of_day(0, 0, 0, 0), time_of_day(23, 59, 59, 99), 8639999}, // almost a day
        {time_of_day(12, 0, 0, 0), time_of_day(11, 59, 59, 99), 8639999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(process_clock_reading(c.start, c.now), c.reading) << c.start << " " << c.now;
    }
}

TEST(ProcessClock, FollowsTheTickSourceAndRestartsAfterOneDay)
{
    fake_set_elapsed_hundredths(0);
    EXPECT_EQ(platform_process_clock(), 0u);
    fake_set_elapsed_hundredths(12345);
    EXPECT_EQ(platform_process_clock(), 12345u);
    fake_set_elapsed_hundredths(HUNDREDTHS_PER_DAY + 7);
    EXPECT_EQ(platform_process_clock(), 7u);
}

TEST(MillisecondClock, AdvancesInStepsOfTen)
{
    fake_set_elapsed_hundredths(0);
    EXPECT_EQ(platform_ms_clock(), 0u);
    fake_set_elapsed_hundredths(123);
    EXPECT_EQ(platform_ms_clock(), 1230u);
}

TEST(ClockSeconds, FormsOfTheBuilds)
{
    EXPECT_EQ(clock_seconds_divide(2), 0.02);
    EXPECT_EQ(
        clock_seconds_divide(time_of_day(0, 0, 0, 1) + HUNDREDTHS_PER_DAY - time_of_day(23, 59, 59, 99)),
        0.02);
    // Readings above 2^31 stay positive.
    EXPECT_EQ(clock_seconds_divide(4294967295u), 42949672.95);
    // Each form's reading of a few tick counts, as the four builds print them: the multiplied
    // form is one binary digit off the quotient at 35 ticks, and the single-precision forms
    // show the rounding of the quotient and of the constant 0.01f.
    struct {
        std::uint32_t reading;
        double divide, multiply;
        float single_divide;
        double single_multiply;
    } cases[] = {
        {1, 0.01, 0.01, 0.009999999776482582f, 0.009999999776482582},
        {7, 0.07, 0.07, 0.07000000029802322f, 0.06999999843537807},
        {35, 0.35, 0.35000000000000003, 0.3499999940395355f, 0.3499999921768904},
        {12345, 123.45, 123.45, 123.44999694824219f, 123.44999724067748},
        {8639999, 86399.99, 86399.99, 86399.9921875f, 86399.98806880973},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clock_seconds_divide(c.reading), c.divide) << c.reading;
        EXPECT_EQ(clock_seconds_multiply(c.reading), c.multiply) << c.reading;
        EXPECT_EQ(clock_seconds_single_divide(c.reading), c.single_divide) << c.reading;
        EXPECT_EQ(clock_seconds_single_multiply(c.reading), c.single_multiply) << c.reading;
    }
}

} // namespace
