// Process clock built on the tick source and the time of day at start.
#include "clock.h"

#include "tick_source.h"

#include <ctime>

namespace
{

// Local time of day at start, in hundredths, so that the reading follows the time of day.
std::uint32_t time_of_day_at_start()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
                                      now.tv_nsec / 10000000);
}

const std::uint32_t start_of_day = time_of_day_at_start();

} // namespace

std::int64_t platform_monotonic_nanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::uint32_t platform_process_clock()
{
    std::uint64_t now_of_day = (start_of_day + platform_elapsed_hundredths()) % HUNDREDTHS_PER_DAY;
    return process_clock_reading(start_of_day, static_cast<std::uint32_t>(now_of_day));
}

std::uint32_t platform_ms_clock()
{
    return static_cast<std::uint32_t>(platform_elapsed_hundredths() * 10u);
}
