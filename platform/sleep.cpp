// Real sleep.
#include "sleep.h"

#include <cerrno>
#include <ctime>

// Sleeps the full time despite signals: nanosleep stores the remainder for retry.
void platform_sleep_seconds(unsigned seconds)
{
    timespec left{static_cast<time_t>(seconds), 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
