// The Whetstone driver's rules: calibration, scaling, MWIPS and the results-block lines.
#include "whetstone_driver.h"

#include <climits>

// Finds a pass count that fills a target time and turns the measured run into a rating and a
// report. The pass count and seconds from calibrate_passes are the inputs scale_passes needs. The
// module code leaves its times, rates and check values in shared globals, which the two output
// functions read. print_mwips_rating has to run before write_whetstone_results, which prints the
// stored rating without computing it.
whet_real mwips_rating;

whet_real timed_modules(int passes, int inner_scale, int calibration_round)
{
    // The modules only add to this total, so without the reset each round would include the time
    // of the earlier ones.
    total_seconds = 0;
    run_whetstone_modules(passes, inner_scale, calibration_round);
    return total_seconds;
}

int calibrate_passes(round_runner run_round, int inner_scale, whet_real& round_seconds)
{
    int rounds_left = 10;
    // Round 1 is the one in which record_module_result stores the check values; round 0 would make
    // it print rates. Counting up from 1 therefore keeps the one-pass results for the final table.
    int calibration_round = 1;
    int passes = 1;
    for (;;) {
        round_seconds = run_round(passes, inner_scale, calibration_round);
        std::printf("%11.2f Seconds %10.0lf   Passes (x 100)\n", double(round_seconds), double(passes));
        calibration_round = calibration_round + 1;
        rounds_left = rounds_left - 1;
        // Returning before the multiplication keeps passes paired with round_seconds. The tenth
        // round runs 5^9 = 1,953,125 passes.
        if (round_seconds > 2.0 || rounds_left == 0) {
            return passes;
        }
        passes = 5 * passes;
    }
}

// For example, 125 passes in 2.5 s with a target of 100 s give 12500 / 2.5 = 5000 passes.
int scale_passes(int passes, whet_real seconds, int target_seconds)
{
    if (seconds > 0) {
        // The product in integers (at most 100 x 1,953,125), the quotient in double,
        // truncated; a count beyond the integer range is held at its largest value.
        const double scaled = double(target_seconds * passes) / seconds;
        // The comparison comes before the cast because converting a double beyond the int range is
        // undefined.
        passes = scaled < double(INT_MAX) ? static_cast<int>(scaled) : INT_MAX;
    }
    // A single pass of 200 s against a target of 100 s scales to 0.5, which truncates to 0 and is
    // raised to 1 here.
    return passes < 1 ? 1 : passes;
}

// For example, 5000 passes at inner_scale 10 in 100 s give 50000 / 1000 = 50 MWIPS. A total of 0 s
// gives a rating of 0 instead of a division by zero.
void print_mwips_rating(int passes, int inner_scale)
{
    std::printf("\nMWIPS            ");
    // The pass count times inner_scale is exact in double; the rating is kept in the
    // working precision.
    mwips_rating = total_seconds > 0 ? double(passes) * inner_scale / (double(total_seconds) * 10.0) : 0.0;
    std::printf("%39.3f%19.3f\n\n", double(mwips_rating), double(total_seconds));
    if (check_sum == 0) {
        std::printf("Wrong answer  ");
    }
}

void write_whetstone_results(std::FILE* file)
{
    std::fprintf(file, "Loop content                   Result              MFLOPS      MOPS   Seconds\n\n");
    for (int module = 1; module <= 8; ++module) {
        std::fprintf(file, "%s  %24.17f   ", module_titles[module], double(module_results[module]));
        // record_module_result puts the marker in module_mops for floating-point modules, so it
        // selects the column and is not printed as a rate.
        if (module_mops[module] == MFLOPS_MARKER) {
            std::fprintf(file, "  %9.3f           %9.3f\n", double(module_mflops[module]),
                         double(module_seconds[module]));
        } else {
            std::fprintf(file, "            %9.3f %9.3f\n", double(module_mops[module]),
                         double(module_seconds[module]));
        }
    }
    std::fprintf(file, "\nMWIPS             ");
    std::fprintf(file, "%39.3f%20.3f\n\n", double(mwips_rating), double(total_seconds));
    std::fprintf(file, "Results  to  load  to  spreadsheet             ");
    std::fprintf(
        file, "     MWIPS   Mflops1   Mflops2   Mflops3   Cosmops   Expmops  Fixpmops    Ifmops    Eqmops\n");
    std::fprintf(file, "Results  to  load  to  spreadsheet             ");
    std::fprintf(file, " %9.3f %9.3f %9.3f", double(mwips_rating), double(module_mflops[1]),
                 double(module_mflops[2]));
    // The values follow the order of the headings, not of the modules: 1, 2, 6, 5, 8, 4, 3, 7.
    std::fprintf(file, " %9.3f %9.3f %9.3f", double(module_mflops[6]), double(module_mops[5]),
                 double(module_mops[8]));
    std::fprintf(file, " %9.3f %9.3f %9.3f\n\n", double(module_mops[4]), double(module_mops[3]),
                 double(module_mops[7]));
}
