// Date text and millisecond clock of the speed tests, from fixed times and clock readings.
#include "speed_common.h"

#include "fake_seams.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

std::time_t at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

TEST(DateText, TwentyFourCharactersAndNewline)
{
    setenv("TZ", "UTC", 1);
    tzset();
    struct {
        std::time_t t;
        const char* text;
    } cases[] = {
        {at(1997, 9, 30, 10, 6, 5), "Tue Sep 30 10:06:05 1997\n"},
        {at(2027, 1, 3, 0, 0, 9), "Sun Jan  3 00:00:09 2027\n"},
    };
    for (const auto& c : cases) {
        update_date_text_at(c.t);
        EXPECT_STREQ(date_text, c.text);
    }
}

TEST(ClockMs, ThirtyTwoBitArithmetic)
{
    struct {
        std::uint32_t ticks;
        std::uint32_t ms;
    } cases[] = {
        {0, 0},
        {4294967, 4294967},
        {4294968, 0},
        {4294970, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clock_ms_from_ticks(c.ticks), c.ms) << c.ticks;
    }
}

TEST(ClockMs, TenMillisecondStepsFromTheProcessClock)
{
    struct {
        std::uint64_t hundredths;
        std::uint32_t ms;
    } cases[] = {
        {0, 0},
        {12, 120},
        {429496, 4294960},
        {429497, 2},
    };
    for (const auto& c : cases) {
        fake_set_elapsed_hundredths(c.hundredths);
        EXPECT_EQ(clock_ms(), c.ms) << c.hundredths;
    }
}

} // namespace
