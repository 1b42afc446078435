// Month and year of the run, for the "Month run" line of a results block.
#pragma once
#include <cstdint>

extern std::uint8_t run_month; // 1 to 12; 0 until read_run_date runs
extern std::int32_t run_year;  // four digits; 0 until read_run_date runs

// Takes the date at the moment of the call (not at start-up).
void read_run_date();
