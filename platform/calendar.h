// Calendar: the current time, local broken-down time and the standard 24-character text.
#pragma once
#include <ctime>

// Calendar time now, in seconds since the start of 1970.
std::time_t platform_time_now();

// Local broken-down time of t.
std::tm platform_local_time(std::time_t t);

// The standard text of t in local time, "Tue Sep 30 10:06:05 1997\n": 24 characters,
// a newline and a terminating zero, written into a buffer of at least 26 characters.
void platform_date_text(std::time_t t, char* text);
