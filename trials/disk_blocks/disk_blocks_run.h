// wyvernock's run, one function a phase, in the order main calls them.
#pragma once
#include "disk_blocks_kernels.h"

#include <cstdint>

// What the command line and the questions settle.
struct blocks_run {
    std::int32_t write_repeats = 0; // 0 until a size is given
    std::int32_t read_passes = 0;   // 0 until a count is given
    float total_megabytes = 0.0f;
    bool size_not_a_number = false;
    count_text passes_text = count_text::number;
    std::int64_t file_bytes = 0; // data bytes of one file, without the header block
    double pass_bytes = 0.0;     // what a pass writes or reads: four files
};

// How every failure ends, after its own lines: the words and the key of the results file's
// open failure.
extern const char* const END_PAUSE;

// The size, the read passes and the suffix from the command line; the job names.
blocks_run read_command_line(int argc, char* argv[]);

// The banner, the results file opened and its head; then a data file that the claim could
// not make, and arguments that are not numbers, are reported. unclaimed_file: -1, or the
// file (0-3) that could not be made.
void open_results_and_report(const blocks_run& run, int unclaimed_file);

// The server and client names and the size (no first argument), the disk use and the check
// of the free space, and the read passes (fewer than two arguments).
void ask_run_questions(blocks_run& run);

// The patterns generated and shown, the read order built, all timed.
void generate_data();

// The four files opened, written block by block and closed, timed from before the opens to
// after the last block; their figures.
void write_timed_files(const blocks_run& run);

// Every read pass, timed from before the opens to after the last block check, then the
// summary of the passes after the tenth. The error score of all passes.
std::int32_t read_timed_passes(const blocks_run& run);

// The data files removed (no errors) or the erase question; the results file closed.
void finish_run(std::int32_t error_score);
