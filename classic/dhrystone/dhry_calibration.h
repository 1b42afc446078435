// Calibration rules of the Dhrystone drivers (the run count grows until a pass lasts more
// than 5 seconds, at most 10 passes, and the last pass is the measurement) and the rating.
#pragma once
#include <cstdint>

constexpr std::int32_t CALIBRATION_ROUNDS = 10;
constexpr std::int32_t CALIBRATION_START_COUNT = 5000; // doubled before the first pass

// Dhrystone 1.1 counts runs in an unsigned 32-bit counter; doubling and the fivefold step
// wrap modulo 2^32, and a pass always runs exactly the count it holds.
inline void start_pass_1_1(std::uint32_t& run_count, std::int32_t& rounds_left)
{
    run_count = run_count * 2u;
    rounds_left = rounds_left - 1;
}

// Both comparisons are strict. A short pass makes the next one ten times as long (five
// here, two at its start); after the last allowed pass the count stays that pass's count,
// since it is the one reported.
inline void judge_pass_1_1(std::uint32_t& run_count, std::int32_t& rounds_left, double user_time)
{
    if (user_time > 5.0) {
        rounds_left = 0;
    } else if (user_time < 0.1 && rounds_left > 0) {
        run_count = run_count * 5u;
    }
}

// Dhrystone 2.1 counts runs in a signed 32-bit counter, and the check cell counts from 10,
// so a pass holds at most this many runs. A count that would grow past it stops there, and
// a pass at the limit is the last one: no longer pass can be counted.
constexpr std::int32_t RUN_COUNT_LIMIT_2_1 = INT32_MAX - 10;

inline std::int32_t limited_run_count_2_1(std::int64_t wanted)
{
    return wanted > RUN_COUNT_LIMIT_2_1 ? RUN_COUNT_LIMIT_2_1 : static_cast<std::int32_t>(wanted);
}

inline void start_pass_2_1(std::int32_t& run_count, std::int32_t& rounds_left)
{
    run_count = limited_run_count_2_1(std::int64_t{run_count} * 2);
    rounds_left = rounds_left - 1;
}

inline void judge_pass_2_1(std::int32_t& run_count, std::int32_t& rounds_left, double user_time)
{
    if (user_time > 5.0 || run_count == RUN_COUNT_LIMIT_2_1) {
        rounds_left = 0;
    } else if (user_time < 0.1 && rounds_left > 0) {
        run_count = limited_run_count_2_1(std::int64_t{run_count} * 5);
    }
}

// Dhrystone 2.1 reports no figures for a measured pass under 2 seconds (exactly 2.0 counts).
inline bool measured_time_too_small(double user_time)
{
    return user_time < 2.0;
}

// VAX MIPS from Dhrystones per second; the optimised builds multiply by the reciprocal,
// held as a double constant, so their last printed digit may differ from a division.
inline double vax_mips_rating(double dhrystones_per_second)
{
#if defined(DHRY_RECIPROCAL_MIPS)
    constexpr double reciprocal = 1.0 / 1757.0;
    return dhrystones_per_second * reciprocal;
#else
    return dhrystones_per_second / 1757.0;
#endif
}
