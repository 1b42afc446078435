// Tick source for a test build: each reading is one second (100 hundredths) after the last.
#include "platform/tick_source.h"

std::uint64_t platform_elapsed_hundredths()
{
    static std::uint64_t readings = 0;
    return 100 * readings++;
}
