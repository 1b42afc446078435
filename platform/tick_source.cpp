// Real tick source: CLOCK_MONOTONIC, started before main.
#include "tick_source.h"

#include <ctime>

namespace
{

const std::int64_t start_nanoseconds = platform_monotonic_nanoseconds();

} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    return static_cast<std::uint64_t>((platform_monotonic_nanoseconds() - start_nanoseconds) / 10000000);
}
