// Process clock: whole hundredths of a second since program start, elapsed wall-clock time.
#pragma once
#include <cstdint>

// One day of hundredths of a second.
constexpr std::uint32_t HUNDREDTHS_PER_DAY = 8640000u;

// The reading from two times of day in hundredths: now - start, plus one day when the
// run has passed midnight (now is earlier than start).
constexpr std::uint32_t process_clock_reading(std::uint32_t start_of_day, std::uint32_t now_of_day)
{
    return now_of_day >= start_of_day ? now_of_day - start_of_day
                                      : now_of_day + HUNDREDTHS_PER_DAY - start_of_day;
}

// Hundredths since start (100 ticks a second), counting again from 0 after 24 hours.
std::uint32_t platform_process_clock();

// Milliseconds since start in steps of 10 (the hundredths times ten, modulo 2^32).
std::uint32_t platform_ms_clock();
