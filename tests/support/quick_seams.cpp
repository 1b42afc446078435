// Quick clock for test builds: time runs QUICK_CLOCK_FACTOR times faster than real time, and
// sleeps are shortened by the same factor, so self-calibrating programs finish in seconds.
#include "platform/cpu.h"
#include "platform/sleep.h"
#include "platform/tick_source.h"

#include <cerrno>
#include <ctime>

namespace
{

constexpr long QUICK_CLOCK_FACTOR = 100;

const std::int64_t start_nanoseconds = platform_monotonic_nanoseconds();

} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    return static_cast<std::uint64_t>((platform_monotonic_nanoseconds() - start_nanoseconds) *
                                      QUICK_CLOCK_FACTOR / 10000000);
}

void platform_sleep_seconds(unsigned seconds)
{
    long nanoseconds = static_cast<long>(seconds) * (1000000000L / QUICK_CLOCK_FACTOR);
    timespec left{nanoseconds / 1000000000L, nanoseconds % 1000000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

cpu_mmx platform_cpu_mmx()
{
    return cpu_mmx::present;
}
