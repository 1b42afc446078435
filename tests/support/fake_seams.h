// Settable seams for unit tests: the tick source, the sleep and the processor check.
#pragma once
#include "platform/cpu.h"

#include <cstdint>

// The tick source returns exactly this many hundredths since start.
void fake_set_elapsed_hundredths(std::uint64_t hundredths);
// Every sleep advances the fake clock by its length and adds to this total.
unsigned fake_slept_seconds();
void fake_set_cpu_mmx(cpu_mmx answer);
