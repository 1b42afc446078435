// Working arrays, loop forms and calibration rule of the memory reading speed test.
#pragma once
#include <cstdint>

constexpr int SIZE_COUNT = 10;
constexpr int FORM_COUNT = 9;

// Doubles per array at each size; the single-precision and integer forms use twice as many
// elements, so every form reads 16n bytes in its two arrays.
extern const int array_sizes[SIZE_COUNT];

// 8 spare elements beyond the largest count each array serves; all zero at start.
constexpr int DBL_ELEMENTS = 128008;
constexpr int SNG_ELEMENTS = 256008;
extern double x_dbl[DBL_ELEMENTS];
extern double y_dbl[DBL_ELEMENTS];
extern float x_sng[SNG_ELEMENTS];
extern float y_sng[SNG_ELEMENTS];
extern std::int32_t x_int[SNG_ELEMENTS];
extern std::int32_t y_int[SNG_ELEMENTS];

// Accumulators of the three sum forms, set before and read after their timed runs.
extern double sum_dbl;
extern float sum_sng;
extern std::int32_t sum_int;

// One loop form: its screen label, element count per n, bytes read per element step, and
// the routines that set its initial values, run its timed passes and give its Result.
struct loop_form {
    const char* label;
    int elements_per_n;
    int bytes_per_element;
    bool integer_result; // Result printed with "%15d"
    void (*set_initial_values)(int element_count);
    void (*run)(int element_count, int passes);
    double (*result)(int element_count);
};

// The nine forms in the order they run at every size.
extern const loop_form loop_forms[FORM_COUNT];

// First pass count of every form at size n.
constexpr int start_passes(int n)
{
    return 6400000 / n;
}

// A timed run of t seconds is long enough at 4.0 seconds or more.
constexpr bool run_accepted(double t)
{
    return t >= 4.0;
}

// Pass count for the next round after a short run: ten times as many under 0.5 seconds,
// else scaled to 5 seconds; never beyond the 32-bit range of a pass count.
int next_passes(int passes, double t);

// Megabytes (1,000,000 bytes) read per second.
double transfer_rate(int element_count, int passes, int bytes_per_element, double t);
