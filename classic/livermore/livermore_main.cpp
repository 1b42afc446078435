// harrowplain / harrowfast: the Livermore loops. Measures the bookkeeping overhead, calibrates
// and runs the 24 kernels in three parts, prints the MFLOPS statistics and appends the whole
// table to LLloops.txt.
#include "livermore.h"

#include "build_description.h"
#include "frame.h"
#include "run_date.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    platform_start();

    /* --- switch, banner, build description, results file --- */
    config_fields fields;
    init_config_fields(fields);
    const int interactive = read_input_switch(argc, argv);
    std::printf("L.L.N.L. 'C' KERNELS: MFLOPS   P.C.  VERSION\n\n");
    print_mode_line(interactive);
    print_screen_build_description(livermore_profile);
    std::FILE* results_file = open_results_file(livermore_profile);

    /* --- overhead, then calibration and reported run of each part --- */
    calibrate_overhead();
    rate_statistics part_statistics[PARTS];
    for (int part = 0; part < PARTS; ++part) {
        current_part = part;
        calibrate_part(part);
        run_reported_part(part, part_statistics[part]);
    }
    rate_statistics overall_statistics;
    compute_overall_statistics(overall_statistics);
    print_overall(overall_statistics);

    /* --- date, dialogue, results block --- */
    read_run_date();
    if (interactive) {
        ask_configuration_details(livermore_profile, fields);
    }
    write_results_block_head(results_file, livermore_profile, fields);
    write_results_table(results_file, part_statistics, overall_statistics);
    platform_close_results(results_file);

    /* --- closing text and key pause --- */
    print_closing_text(livermore_profile, interactive);
}
