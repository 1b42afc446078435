// Tick source of the stall test builds: the quick clock (100 times real time), and at one chosen
// reading a jump forward, as if the process had been stopped or the machine busy right there.
// STALL_AT_READING (1 for the first reading of the run) and STALL_HUNDREDTHS in the environment
// choose them. Or a busy stretch: up to the reading STALL_UNTIL_READING the clock runs
// STALL_SPEEDUP times faster still, as if every piece of work timed there took that many times
// longer. Without them it is the plain quick clock. Only these test builds read them.
#include "platform/tick_source.h"

#include <cstdlib>

namespace
{

constexpr std::int64_t QUICK_CLOCK_FACTOR = 100;

const std::int64_t start_nanoseconds = platform_monotonic_nanoseconds();

std::uint64_t environment_number(const char* name)
{
    const char* text = std::getenv(name);
    return text == nullptr ? 0 : std::strtoull(text, nullptr, 10);
}

const std::uint64_t stall_at_reading = environment_number("STALL_AT_READING");
const std::uint64_t stall_hundredths = environment_number("STALL_HUNDREDTHS");
const std::uint64_t busy_until_reading = environment_number("STALL_UNTIL_READING");
const std::uint64_t busy_speedup = environment_number("STALL_SPEEDUP");
std::uint64_t readings = 0;
std::int64_t busy_extra_nanoseconds = 0; // what the busy stretch added, carried on after it
std::int64_t last_nanoseconds = start_nanoseconds;

} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    ++readings;
    const std::int64_t now = platform_monotonic_nanoseconds();
    if (busy_speedup > 1 && readings <= busy_until_reading) {
        busy_extra_nanoseconds += (now - last_nanoseconds) * static_cast<std::int64_t>(busy_speedup - 1);
    }
    last_nanoseconds = now;
    const std::uint64_t quick = static_cast<std::uint64_t>(
        (now - start_nanoseconds + busy_extra_nanoseconds) * QUICK_CLOCK_FACTOR / 10000000);
    const bool stalled = stall_at_reading != 0 && readings >= stall_at_reading;
    return quick + (stalled ? stall_hundredths : 0);
}
