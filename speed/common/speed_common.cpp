// Date text and millisecond clock of the speed tests.
#include "speed_common.h"

#include "platform/calendar.h"
#include "platform/clock.h"

char date_text[32];

void update_date_text_at(std::time_t t)
{
    platform_date_text(t, date_text);
}

void update_date_text()
{
    update_date_text_at(platform_time_now());
}

std::uint32_t clock_ms()
{
    return clock_ms_from_ticks(platform_ms_clock());
}
