// Arrays, command line, texts, the eleven instruction tests and the report line of the MMX
// speed test.
#pragma once
#include "mmx_operations.h"

#include <cstdint>
#include <cstdio>

constexpr int MMX_ARRAY_WORDS = 131072;
constexpr int DIM_MINIMUM = 512; // also the default
constexpr int DIM_MAXIMUM = 131072;
constexpr int NAME_FIELD = 80; // a name holds at most 79 characters
constexpr int MMX_TEST_COUNT = 11;

// close_mode: no first parameter; not recognised (the usage text ends the program);
// C or Close (no key pause at the end); N or NoClose (a key pause at the end).
constexpr int CLOSE_MODE_NOT_GIVEN = -1;
constexpr int CLOSE_MODE_UNRECOGNISED = 0;
constexpr int CLOSE_MODE_CLOSE = 1;
constexpr int CLOSE_MODE_NO_CLOSE = 2;

// A: destination and first operand of every test; B: second operand. Both zero at start.
extern mmx_word mmx_array_a[MMX_ARRAY_WORDS];
extern mmx_word mmx_array_b[MMX_ARRAY_WORDS];
// The check accumulator (its low 32 bits are the printed Result) and the fold's temporary.
extern mmx_word mmx_result;
extern mmx_word mmx_result_shifted;

extern const mmx_word pmadd_data;       // 0
extern const mmx_word pattern_all_ones; // 0xFFFFFFFFFFFFFFFF
extern const mmx_word pattern_compare;  // bytes ff f0 f0 ff 0f f0 f0 ff from the lowest up
extern const mmx_word pattern_pack;     // words 0xFFFF, 0x0011, 0x000F, 0x00EF from the lowest up
extern const mmx_word shift_count_32;   // 32

extern const char default_results_file_name[NAME_FIELD];

// Reads the parameters after the program name: CN (only its first character counts, in
// upper case), then, only when CN was recognised, LF (its first word, at most 79 characters
// of it, cut on a whole UTF-8 character) and DIM (a leading decimal number from 512 to
// 131072, else 512 without a message).
// Sets close_mode to CLOSE_MODE_UNRECOGNISED for any other CN.
void read_command_line(int argc, const char* const argv[], int& close_mode, char* results_file_name,
                       int& array_dim);

// The usage text, and the stored example output that follows it after a key.
void print_usage_text(std::FILE* out);
void print_stored_example(std::FILE* out);

// The compiler line under the banner.
void print_compiler_line(std::FILE* out);

// Whether the processor has MMX (no CPUID instruction counts as no MMX).
bool mmx_detected();

// One instruction test: its report line, start passes per pass_base, operations counted per
// element, bytes read per operation (0: no MB/S column), whether the check ORs in
// shift_count_32, how it sets the arrays and its timed loop.
struct mmx_test {
    const char* line_format;
    int start_passes_per_base;
    int ops_per_word;
    int bytes_per_op;
    bool or_shift_count;
    void (*set_arrays)(int array_dim);
    void (*timed_loop)(int passes, int array_dim);
};

extern const mmx_test mmx_tests[MMX_TEST_COUNT];

// One round of a test: clear R, set the arrays, time `passes` sweeps with clock_ms, fold the
// first array_dim words of A into R. Returns the elapsed milliseconds (negative across the
// restart of clock_ms); the check value is left in mmx_result.
std::int32_t run_round(const mmx_test& test, int array_dim, int passes);

// A round of at least 4 seconds is accepted.
constexpr bool round_accepted(std::int32_t elapsed_ms)
{
    return elapsed_ms >= 4000;
}

// Passes of the next round after an unaccepted one: ten times as many under 100 ms (and for
// a negative time), twice as many under 800 ms, else scaled to 5 seconds; never beyond the
// 32-bit range of a pass count.
int next_passes(int passes, std::int32_t elapsed_ms);

struct mmx_figures {
    double secs;
    double mops;
    double mb_per_s;
};

// Seconds, millions of MMX operations a second and megabytes (1,000,000 bytes) a second of
// an accepted round.
mmx_figures compute_figures(int array_dim, int passes, int ops_per_word, int bytes_per_op,
                            std::int32_t elapsed_ms);

// The test's report line with its figures and the low 32 bits of the check value.
void print_test_line(std::FILE* out, const mmx_test& test, int passes, const mmx_figures& figures,
                     mmx_word result);
