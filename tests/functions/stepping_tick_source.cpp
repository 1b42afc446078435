// Test build: each reading of the clock is 25.00 s after the one before, so every pass of the
// driver (one reading before and one after) lasts exactly 25.00 s.
#include "platform/tick_source.h"

namespace
{
std::uint64_t readings = 0;
} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    return 2500 * readings++;
}
