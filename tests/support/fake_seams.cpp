// Settable seams for unit tests.
#include "fake_seams.h"

#include "platform/sleep.h"
#include "platform/tick_source.h"

namespace
{
std::uint64_t elapsed = 0;
unsigned slept = 0;
cpu_mmx mmx_answer = cpu_mmx::present;
} // namespace

void fake_set_elapsed_hundredths(std::uint64_t hundredths)
{
    elapsed = hundredths;
}
unsigned fake_slept_seconds()
{
    return slept;
}
void fake_set_cpu_mmx(cpu_mmx answer)
{
    mmx_answer = answer;
}

std::uint64_t platform_elapsed_hundredths()
{
    return elapsed;
}

void platform_sleep_seconds(unsigned seconds)
{
    slept += seconds;
    elapsed += 100u * seconds;
}

cpu_mmx platform_cpu_mmx()
{
    return mmx_answer;
}
