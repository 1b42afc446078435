// Date text and millisecond clock of the speed tests.
#pragma once
#include <cstdint>
#include <ctime>

// "Tue Sep 30 10:06:05 1997\n": 24 characters of local calendar time, a newline and a
// terminating zero; all zero until the first update.
extern char date_text[32];

// Replaces date_text with the calendar time now (or t) in local time.
void update_date_text();
void update_date_text_at(std::time_t t);

// Milliseconds from the tick count of a 1000-tick clock: times 1000 in unsigned 32-bit
// arithmetic, then divided by 1000, so the count restarts from 0 after 4,294,967 ms.
constexpr std::uint32_t clock_ms_from_ticks(std::uint32_t ticks)
{
    return ticks * 1000u / 1000u;
}

// Milliseconds since program start, in steps of 10.
std::uint32_t clock_ms();
