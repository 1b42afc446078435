// The Whetstone driver's rules: calibration of the pass count, scaling to the target time,
// the MWIPS rating and the program's own lines of its results block.
#pragma once
#include "whetstone_kernels.h"

#include <cstdio>

extern whet_real mwips_rating; // MWIPS of the measured run

// One round: runs the eight modules and gives the round's total seconds.
typedef whet_real (*round_runner)(int passes, int inner_scale, int calibration_round);

// The real round: total_seconds set to 0, then run_whetstone_modules.
whet_real timed_modules(int passes, int inner_scale, int calibration_round);

// Rounds with 1, 5, 25 ... passes until one takes more than 2 s, at most 10; prints a line
// per round. Gives the last round's pass count and leaves its seconds in round_seconds.
int calibrate_passes(round_runner run_round, int inner_scale, whet_real& round_seconds);

// The pass count that makes a run of target_seconds from a round of passes in seconds;
// unchanged when seconds is 0, at least 1.
int scale_passes(int passes, whet_real seconds, int target_seconds);

// Sets mwips_rating from the measured run's total_seconds and prints the MWIPS line, then
// the wrong-answer note when check_sum is exactly zero.
void print_mwips_rating(int passes, int inner_scale);

// The table, the MWIPS line and the two spreadsheet lines of the results block.
void write_whetstone_results(std::FILE* file);
