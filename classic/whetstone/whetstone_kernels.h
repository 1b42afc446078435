// The Whetstone modules N1 to N8, their three procedures and the per-module results, in the
// working precision chosen at build time: single (pannikplain, pannikfast) or double
// (pannikdoublefast, WHETSTONE_DOUBLE). WHETSTONE_FAST selects the optimised builds' form:
// a few values taken unrounded from the 53-bit registers, the maths functions from the x87
// unit's own instructions, and the N6 and N7 steps expanded into their loops.
#pragma once

#if defined(WHETSTONE_DOUBLE)
typedef double whet_real;
#else
typedef float whet_real;
#endif

// "Single" or "Double": in the banner, the heading and the results title.
extern const char precision_word[];

// The procedures of N2, N6 and N7.
void n2_array_step(whet_real e[4], whet_real t, whet_real t2);
void n6_step(whet_real& x, whet_real& y, whet_real& z, whet_real t, whet_real t1, whet_real t2);
void n7_shuffle(whet_real e[4], int j, int k, int l);

// Per-module figures, indexed by module number 1 to 8 (element 0 unused).
constexpr int MODULE_TITLE_ROOM = 18; // titles of 17 characters
extern whet_real module_seconds[9];   // seconds of each module in the latest call
extern whet_real module_mops[9];      // MOPS, or MFLOPS_MARKER for an MFLOPS module
extern whet_real module_mflops[9];    // MFLOPS, or 0 for a MOPS module
extern char module_titles[9][MODULE_TITLE_ROOM];
extern whet_real module_results[9]; // check values of calibration round 1
extern whet_real check_sum;         // sum of the check values of the latest call
extern whet_real total_seconds;     // sum of the module seconds; reset by the caller

constexpr double MFLOPS_MARKER = 99999.0;

// Keeps one module's check value, time and rate; in the measured run (calibration_round
// 0) it also prints the module's line. rate_kind 1 is MFLOPS, 2 is MOPS.
void record_module_result(const char* title, float ops, int rate_kind, whet_real check, whet_real seconds,
                          int calibration_round, int module);

// Runs N1 to N8, each for passes passes, from fresh start values. calibration_round counts
// 1, 2, ... in calibration and is 0 in the measured run.
void run_whetstone_modules(int passes, int inner_scale, int calibration_round);
