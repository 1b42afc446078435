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
    // The same hundredth gives the same reading, so differences are exactly 0.0.
    EXPECT_EQ(clock_seconds_divide(4711) - clock_seconds_divide(4711), 0.0);
    EXPECT_EQ(clock_seconds_divide(2), 0.02);
    EXPECT_EQ(
        clock_seconds_divide(time_of_day(0, 0, 0, 1) + HUNDREDTHS_PER_DAY - time_of_day(23, 59, 59, 99)),
        0.02);
    // Readings above 2^31 stay positive.
    EXPECT_EQ(clock_seconds_divide(4294967295u), 42949672.95);
    // The multiplied form may differ from the divided one in the last binary digit only.
    for (std::uint32_t reading : {1u, 3u, 7u, 999u, 12345u, 8639999u}) {
        double divided = clock_seconds_divide(reading);
        EXPECT_NEAR(clock_seconds_multiply(reading), divided, divided * 2.3e-16) << reading;
        EXPECT_EQ(clock_seconds_single_divide(reading), static_cast<float>(divided)) << reading;
        EXPECT_NEAR(clock_seconds_single_multiply(reading), divided, 0.008) << reading;
    }
    EXPECT_EQ(clock_seconds_multiply(3), 3 * 0.01);
    EXPECT_EQ(clock_seconds_single_multiply(100), 100 * 0.009999999776482582);
}

} // namespace
