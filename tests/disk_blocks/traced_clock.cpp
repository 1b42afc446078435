// Tick source of a test build whose every clock reading is a system call of its own, so that
// a tracer sees where the timed spans begin and end among the file calls. Same clock, same
// rate as the real one.
#include "platform/tick_source.h"

#include <ctime>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{

std::int64_t traced_nanoseconds()
{
    timespec t{};
    syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

const std::int64_t start_nanoseconds = traced_nanoseconds();

} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    return static_cast<std::uint64_t>((traced_nanoseconds() - start_nanoseconds) / 10000000);
}
