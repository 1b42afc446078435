// Seams of a test build on a processor without MMX (or without CPUID): the real clock, no
// sleeping, and a processor check that answers VELLIGANT_CPU_ANSWER.
#include "platform/cpu.h"
#include "platform/sleep.h"
#include "platform/tick_source.h"

namespace
{
const std::int64_t start_nanoseconds = platform_monotonic_nanoseconds();
} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    return static_cast<std::uint64_t>((platform_monotonic_nanoseconds() - start_nanoseconds) / 10000000);
}

void platform_sleep_seconds(unsigned) {}

cpu_mmx platform_cpu_mmx()
{
    return VELLIGANT_CPU_ANSWER;
}
