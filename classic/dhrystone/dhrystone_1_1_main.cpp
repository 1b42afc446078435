// corvelplain, corvelfast: Dhrystone 1.1. Calibrates the number of runs until a pass lasts
// more than 5 seconds, reports the last pass and appends it to Dhry.txt.
#include "dhry_calibration.h"
#include "dhrystone_1_1.h"

#include "clock_seconds.h"
#include "frame.h"
#include "run_date.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>
#include <cstdlib>

namespace
{

int interactive = 1;

void proc_0()
{
    /* --- results file, records, banner --- */
    std::int32_t rounds_left = CALIBRATION_ROUNDS;
    config_fields fields;
    init_config_fields(fields);
    std::FILE* results_file = open_results_file(dhrystone_1_1_profile);
    dhry_1_1_locals locals{};
    if (!set_up_records(locals)) {
        std::printf("Not enough memory for the records\n");
        platform_end_failed_run();
    }
    std::printf("\n");
    std::printf("Dhrystone Benchmark, Version 1.1 (Language: C or C++)\n");
    std::printf("\n");
    print_mode_line(interactive);
    print_screen_build_description(dhrystone_1_1_profile);

    /* --- calibration passes: the last one is the measurement --- */
    std::uint32_t run_count = CALIBRATION_START_COUNT;
    double begin_time;
    double user_time;
    do {
        start_pass_1_1(run_count, rounds_left);
        Array2Glob[8][7] = 10;
        begin_time = clock_seconds();
        execute_runs(run_count, locals);
        user_time = clock_seconds() - begin_time;
        std::printf("%12.0f runs %6.2f seconds \n", static_cast<double>(run_count), user_time);
        judge_pass_1_1(run_count, rounds_left, user_time);
    } while (rounds_left > 0);

    /* --- check and figures --- */
    // The cell is compared as the counter's unsigned type, as the run count wraps.
    const char* check = static_cast<std::uint32_t>(Array2Glob[8][7]) == run_count + 10u ? "O.K.  " : "WRONG ";
    std::printf("\n");
    std::printf("Array2Glob8/7: %s%12.0f\n", check, static_cast<double>(Array2Glob[8][7]));
    double microseconds = user_time * 1000000.0 / run_count;
    double dhrystones_per_second = run_count / user_time;
    double vax_mips = vax_mips_rating(dhrystones_per_second);
    std::printf("\n");
    std::printf("Microseconds for one run through Dhrystone: %12.2lf \n", microseconds);
    std::printf("Dhrystones per Second:                      %10.0lf \n", dhrystones_per_second);
    std::printf("VAX  MIPS rating =                          %12.2lf \n", vax_mips);
    std::printf("\n");

    /* --- date, dialogue, results block --- */
    read_run_date();
    if (interactive) {
        ask_configuration_details(dhrystone_1_1_profile, fields);
    }
    write_results_block_head(results_file, dhrystone_1_1_profile, fields);
    std::fprintf(results_file, "Array2Glob8/7: %s%10d\n", check, Array2Glob[8][7]);
    std::fprintf(results_file, "\n");
    std::fprintf(results_file, "Microseconds 1 loop:  %12.2lf\n", microseconds);
    std::fprintf(results_file, "Dhrystones / second:  %10.0lf\n", dhrystones_per_second);
    std::fprintf(results_file, "VAX MIPS rating:      %12.2lf\n\n", vax_mips);
    platform_close_results(results_file);

    /* --- closing text and key pause --- */
    print_closing_text(dhrystone_1_1_profile, interactive);
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start(); // x87 control word, console buffering
    interactive = read_input_switch(argc, argv);
    proc_0();
    return 0;
}
