// Real tick source: CLOCK_MONOTONIC, started before main.
#include "tick_source.h"

#include <ctime>

namespace {

std::int64_t monotonic_nanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const std::int64_t start_nanoseconds = monotonic_nanoseconds();

} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    return static_cast<std::uint64_t>((monotonic_nanoseconds() - start_nanoseconds) / 10000000);
}
