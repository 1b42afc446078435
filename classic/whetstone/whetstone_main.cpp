// pannikplain, pannikfast, pannikdoublefast: the Whetstone benchmark in single or double
// precision. Calibrates the pass count, runs the eight modules for about 100 seconds,
// prints their figures and the MWIPS rating, and appends a block to Whets.txt.
#include "whetstone_driver.h"
#include "whetstone_kernels.h"

#include "frame.h"
#include "run_date.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    platform_start();               // x87 control word, console buffering
    const int inner_scale = 100;    // the "x 100" of the texts
    const int target_seconds = 100; // length of the measured run

    /* --- banner, input switch, results file --- */
    std::printf("\n %s Precision C/C++ Whetstone Benchmark\n\n", precision_word);
    const int interactive = read_input_switch(argc, argv);
    print_mode_line(interactive);
    std::FILE* results_file = open_results_file(whetstone_profile);

    /* --- calibration and scaling --- */
    std::printf("Calibrate\n");
    whet_real round_seconds = 0;
    int passes = calibrate_passes(timed_modules, inner_scale, round_seconds);
    passes = scale_passes(passes, round_seconds, target_seconds);
    std::printf("\nUse %d  passes (x 100)\n", passes);

    /* --- measured run, rating and check --- */
    std::printf("\n          %s Precision C/C++ Whetstone Benchmark", precision_word);
    print_screen_build_description(whetstone_profile);
    std::printf("\nLoop content                  Result              MFLOPS      MOPS   Seconds\n\n");
    total_seconds = 0;
    run_whetstone_modules(passes, inner_scale, 0);
    print_mwips_rating(passes, inner_scale);

    /* --- results block and closing --- */
    config_fields fields;
    init_config_fields(fields);
    if (interactive) {
        ask_configuration_details(whetstone_profile, fields);
    }
    read_run_date();
    write_results_block_head(results_file, whetstone_profile, fields, precision_word);
    write_whetstone_results(results_file);
    platform_close_results(results_file);
    print_closing_text(whetstone_profile, interactive);
}
