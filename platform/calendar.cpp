// Calendar through time and localtime_r.
#include "calendar.h"

#include <cstdio>

std::time_t platform_time_now()
{
    return std::time(nullptr);
}

std::tm platform_local_time(std::time_t t)
{
    std::tm local{};
    // Writes into the caller's own object, not the static one that localtime shares between calls.
    localtime_r(&t, &local);
    return local;
}

void platform_date_text(std::time_t t, char* text)
{
    // Indexed by tm_wday (0 is Sunday) and tm_mon (0 is January), so the order must stay; the
    // names don't follow the locale.
    static const char weekdays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // tm_year counts from 1900: 97 prints as 1997, and year 10000 as 0000.
    std::tm local = platform_local_time(t);
    // Years past 9999 would not fit the 24 characters; keep four digits.
    std::snprintf(text, 26, "%s %s %2d %02d:%02d:%02d %04d\n", weekdays[local.tm_wday % 7],
                  months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  (local.tm_year + 1900) % 10000);
}
