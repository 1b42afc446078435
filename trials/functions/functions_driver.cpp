// The minimum run time and the number of extra passes of jostrel.
#include "functions_driver.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

int minutes_from_text(const char* text)
{
    // strtol rather than "%d", whose behaviour on a number beyond int is undefined.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int extra_pass_count(int minimum_minutes, double first_pass_seconds)
{
    if (minimum_minutes < 0) {
        return 0;
    }
    // One clock tick, as the rates of the disk tests count a span under a tick.
    double seconds_per_pass = first_pass_seconds > 0.0 ? first_pass_seconds : 0.01;
    // The product in 64 bits: a 32-bit product would wrap for very long minimum times.
    double seconds = static_cast<double>(static_cast<std::int64_t>(minimum_minutes) * 60);
    double passes = seconds / seconds_per_pass + 1.0;
    if (!(passes < 2147483648.0)) {
        return INT_MAX;
    }
    return static_cast<int>(passes); // toward zero
}
