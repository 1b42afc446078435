// The one tick source: hundredths of a second elapsed since program start.
// Real programs link tick_source.cpp; test builds link a faster or settable one.
#pragma once
#include <cstdint>

std::uint64_t platform_elapsed_hundredths();

// CLOCK_MONOTONIC in nanoseconds, for the tick sources.
std::int64_t platform_monotonic_nanoseconds();
