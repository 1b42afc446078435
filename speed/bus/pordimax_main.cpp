// pordimax: how fast the processor loads 32-bit words over the bus, in straight-line blocks
// of 64 loads at 4 KB, 64 KB and 2048 KB (or one size from the command line); one line per
// size on the screen and appended to Busread.txt (or the Log file).
#include "bus_command_line.h"
#include "bus_kernels.h"
#include "bus_report.h"
#include "speed_common.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>

namespace
{

// Every failure ends as one of a results file that cannot be opened: these words, then one key.
const char* const END_PAUSE = "\n End of program\n\n  Press any key to end\n";

// Milliseconds of one timed run, from clock readings taken right before and after it.
template <class Run> std::int32_t timed_ms(Run run)
{
    std::uint32_t start = clock_ms();
    run();
    return static_cast<std::int32_t>(clock_ms() - start);
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start();

    /* --- date and command line --- */
    update_date_text();
    bus_parameters p = default_parameters();
    scan_arguments(argc, argv, p);

    /* --- derived values --- */
    int check_mode = check_mode_of(p.check_requested, p.pattern_count);
    int block_dwords = block_dwords_of(p.load_increment);
    std::int32_t target_ms = p.run_seconds * 1000;
    int block_counts[SIZE_SLOTS];
    derive_block_counts(block_dwords, p.kb_factor, block_counts);

    /* --- banner, results file, buffer, headings --- */
    if (p.headings == 1) {
        write_screen_banner(stdout, date_text, p.results_file_name);
    }
    platform_set_failure_pause(END_PAUSE);
    std::FILE* results_file = platform_open_results(p.results_file_name);
    if (results_file == nullptr) {
        std::printf(" Cannot open results file\n\n");
        platform_end_failed_run();
    }
    fill_load_buffer(p.data_pattern, p.alt_pattern);
    if (p.headings == 1) {
        write_heading_lines(stdout, load_buffer, p.run_seconds, p.data_pattern, p.alt_pattern, check_mode);
        write_results_title(results_file, date_text, p.results_file_name);
        write_heading_lines(results_file, load_buffer, p.run_seconds, p.data_pattern, p.alt_pattern,
                            check_mode);
        platform_end_record(results_file);
    }

    /* --- each memory size: calibration, final run, result line --- */
    double total_loops = 0.0; // kept from size to size
    for (int s = 0; s < p.size_count; ++s) {
        check_value = p.data_pattern;
        load_setup setup{p.load_increment, check_mode, p.register_count, p.data_offset, block_counts[s]};

        calibration_result round =
            calibrate([&](std::int64_t loops) { return timed_ms([&] { run_load_passes(setup, loops); }); });
        total_loops = total_loops_after(total_loops, target_ms, round);
        final_loops loops = split_total_loops(total_loops);

        std::int32_t elapsed_ms = timed_ms([&] {
            for (std::int64_t n = 0; n < loops.outer; ++n) {
                run_load_passes(setup, loops.inner);
            }
        });

        result_line line{block_dwords * setup.blocks,
                         loops,
                         p.register_count,
                         p.load_increment,
                         p.data_offset,
                         elapsed_ms,
                         setup.blocks};
        write_result_line(stdout, line);
        write_result_line(results_file, line);
        write_check_ending(stdout, check_mode, check_value, p.data_pattern);
        write_check_ending(results_file, check_mode, check_value, p.data_pattern);
        platform_end_record(results_file);
    }

    /* --- end --- */
    platform_close_results(results_file);
    return 0;
}
