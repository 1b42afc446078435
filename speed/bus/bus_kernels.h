// Buffer, load kernels, calibration rule and figures of the bus read test.
#pragma once
#include <cstdint>

constexpr int LOADS_PER_BLOCK = 64; // loads_per_block
constexpr int BYTES_PER_LOAD = 4;   // bytes_per_load
constexpr int SIZE_SLOTS = 3;       // 4 KB, 64 KB and 2048 KB by default

// 4 MB plus 256 bytes, all zero at start; the fill leaves the last 16 words zero.
constexpr int LOAD_BUFFER_WORDS = 1048640;
constexpr int FILLED_GROUPS = 65539; // groups of 16 words: 8 of data_pattern, then 8 of alt_pattern
extern std::uint32_t load_buffer[LOAD_BUFFER_WORDS];

// The checking kernels' value, carried from pass to pass; set to data_pattern per size.
extern std::uint32_t check_value;

void fill_load_buffer(std::uint32_t data_pattern, std::uint32_t alt_pattern);

/* --- values derived from the command line --- */

// 0 no check, 1 AND check (one pattern), 2 AND/XOR check (two patterns).
constexpr int check_mode_of(int check_requested, int pattern_count)
{
    return check_requested * pattern_count;
}

// Words spanned by one block of 64 loads: 64 with Inc 4, 512 with Inc 32.
constexpr int block_dwords_of(int load_increment)
{
    return LOADS_PER_BLOCK * load_increment / 4;
}

// Blocks of one pass at each of the three sizes; the first one scaled by KB.
void derive_block_counts(int block_dwords, float kb_factor, int block_counts[SIZE_SLOTS]);

/* --- the kernels --- */

// What one run of passes reads: the kernel's choice, where it starts and how many blocks.
struct load_setup {
    int load_increment; // 4 or 32
    int check_mode;
    int register_count; // 1 or 2
    int data_offset;    // bytes added to the buffer's address
    int blocks;         // Y
};

// Runs that many passes of the selected kernel over the setup's blocks.
void run_load_passes(const load_setup& setup, std::int64_t passes);

/* --- calibration and the final run's counts --- */

constexpr std::int64_t CALIBRATION_START_LOOPS = 100;
constexpr int CALIBRATION_ROUNDS = 10;
constexpr std::int32_t CALIBRATION_LONG_MS = 2000;

// The next round's count after a round of elapsed_ms that did not end the calibration.
// Pass counts are 64-bit and the growth stops at the top of that range, so no run of
// rounds can overflow them.
std::int64_t grown_calibration_loops(std::int64_t loops, std::int32_t elapsed_ms);

struct calibration_result {
    std::int64_t loops;      // count of the round that ended the calibration
    std::int32_t elapsed_ms; // and its time
};

// Rounds of timed_round(loops) -> elapsed ms, from 100 passes, until one takes more than
// 2000 ms or ten rounds have run.
template <class TimedRound> calibration_result calibrate(TimedRound timed_round)
{
    std::int64_t loops = CALIBRATION_START_LOOPS;
    for (int rounds_left = CALIBRATION_ROUNDS;;) {
        --rounds_left;
        std::int32_t elapsed_ms = timed_round(loops);
        if (elapsed_ms > CALIBRATION_LONG_MS || rounds_left == 0) {
            return {loops, elapsed_ms};
        }
        loops = grown_calibration_loops(loops, elapsed_ms);
    }
}

// Passes wanted for the final run, scaled to target_ms; the previous total when the last
// round took no measurable time.
double total_loops_after(double previous_total, std::int32_t target_ms, calibration_result round);

// The final run's outer and inner counts: above a million passes, outer millions of
// roughly equal inner runs; otherwise one run of all of them.
struct final_loops {
    std::int64_t outer;
    std::int64_t inner;
};
final_loops split_total_loops(double total_loops);

/* --- figures --- */

struct bus_figures {
    double secs;
    double mips;       // millions of loads per second
    double mb_per_sec; // 4 bytes a load, 1,000,000 bytes a megabyte
};
// Figures of a final run of elapsed_ms > 0.
bus_figures figures_of(int blocks, final_loops loops, std::int32_t elapsed_ms);

// KB column: the words of one pass in whole KiB, truncated.
constexpr int kb_of(int dwords)
{
    return dwords * BYTES_PER_LOAD / 1024;
}
