// Seconds since program start from the process clock (100 ticks a second).
// Each deliverable selects its form at build time with one SUITE_CLOCK_* macro.
#pragma once
#include "platform/clock.h"

#include <cstdint>

// Plain builds: the reading widened to 64 bits, divided by 100.0, rounded to double.
inline double clock_seconds_divide(std::uint32_t reading)
{
    return static_cast<double>(static_cast<std::int64_t>(reading)) / 100.0;
}

// Optimised builds: the reading times the double constant 0.01.
inline double clock_seconds_multiply(std::uint32_t reading)
{
    return static_cast<double>(reading) * 0.01;
}

// Single-precision plain build: the quotient rounded to single precision.
inline float clock_seconds_single_divide(std::uint32_t reading)
{
    return static_cast<float>(static_cast<double>(reading) / 100.0);
}

// Single-precision optimised build: times the single constant 0.01f (0.009999999776482582),
// kept at double working precision; the caller decides what it stores in single precision.
inline double clock_seconds_single_multiply(std::uint32_t reading)
{
    return static_cast<double>(reading) * static_cast<double>(0.01f);
}

#if defined(SUITE_CLOCK_DIVIDE)
inline double clock_seconds()
{
    return clock_seconds_divide(platform_process_clock());
}
#elif defined(SUITE_CLOCK_MULTIPLY)
inline double clock_seconds()
{
    return clock_seconds_multiply(platform_process_clock());
}
#elif defined(SUITE_CLOCK_SINGLE_DIVIDE)
inline float clock_seconds()
{
    return clock_seconds_single_divide(platform_process_clock());
}
#elif defined(SUITE_CLOCK_SINGLE_MULTIPLY)
inline double clock_seconds()
{
    return clock_seconds_single_multiply(platform_process_clock());
}
#endif
