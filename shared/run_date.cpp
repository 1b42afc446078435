// Month and year of the run.
#include "run_date.h"

#include "platform/calendar.h"

std::uint8_t run_month = 0;
std::int32_t run_year = 0;

void read_run_date()
{
    std::tm local = platform_local_time(platform_time_now());
    run_month = static_cast<std::uint8_t>(local.tm_mon + 1);
    run_year = local.tm_year + 1900;
}
