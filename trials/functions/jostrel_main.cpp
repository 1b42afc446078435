// jostrel: the maths-function consistency test. A timed first pass prints and keeps the nine
// sumchecks; extra passes, as many as fill the minimum run time, are compared with it.
#include "functions_driver.h"
#include "functions_kernels.h"

#include "job_id.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"
#include "shared/clock_seconds.h"

#include <cstdio>

namespace
{

// Every failure ends as one of a results file that cannot be opened: these words, then one key.
const char* const END_PAUSE = "Press any key to finish\n";

constexpr int OUTER_COUNT = 50000;
constexpr int INNER_COUNT = 10;

void print_example_headings(std::FILE* stream)
{
    std::fprintf(stream, "                                                 Example Sumcheck\n");
    std::fprintf(stream, "                                                Pentium    80486DX2\n");
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start(); // x87 control word 0x127F, console buffering

    /* --- command line, job name and results file --- */
    int minimum_minutes = 0;
    if (argc > 1) {
        minimum_minutes = minutes_from_text(argv[1]);
    }
    build_job_names(functions_job, argc > 2 ? argv[2] : nullptr);
    platform_set_failure_pause(END_PAUSE);
    results_file = platform_open_results(results_file_name);
    if (results_file == nullptr) {
        std::printf("Cannot open results file \n\n");
        platform_end_failed_run();
    }

    /* --- banner and headings --- */
    std::printf("   ZM31 C++ Functions Test\n\n");
    std::printf(" Based on HAZM31 a KVB Acceptance Trials Program from another era\n\n");
    if (minimum_minutes > 0) {
        std::printf("Job %s Minimum running time after first pass %d minutes \n\n", job_name,
                    minimum_minutes);
    }
    print_example_headings(stdout);
    std::fprintf(results_file, "\n************************************************\n");
    std::fprintf(results_file, "ZM31 C++ Functions Test  Job %s\n", job_name);

    /* --- first pass: print and keep the sumchecks --- */
    char pass_start_text[32];
    update_date_and_job_id(functions_job);
    std::snprintf(pass_start_text, sizeof pass_start_text, "%s", date_text);
    std::fprintf(results_file, "Starting at %s", pass_start_text);
    print_example_headings(results_file);
    double t0 = clock_seconds();
    functions_test(OUTER_COUNT, INNER_COUNT, 1);
    double first_pass_seconds = clock_seconds() - t0;
    update_date_and_job_id(functions_job);
    std::printf("\nTime taken %8.2f seconds\n\n", first_pass_seconds);
    std::printf("Start at %s", pass_start_text);
    std::printf("End   at %s", date_text);
    std::fprintf(results_file, "\nEnding at %s\n", date_text);
    std::fprintf(results_file, "Time taken %8.2f seconds\n", first_pass_seconds);
    platform_end_record(results_file);

    /* --- minimum run time and number of extra passes --- */
    if (minimum_minutes == 0) {
        std::printf("\n Enter minimum run time minutes to check for consistent results ");
        char answer[80] = "";
        platform_scan("%79s", answer);
        minimum_minutes = minutes_from_text(answer);
    }
    int extra_passes = extra_pass_count(minimum_minutes, first_pass_seconds);
    std::printf("\n\n");

    /* --- extra passes, each compared with the first --- */
    // Counted up before each pass, so a count of 2^31 - 1 never steps past the int range.
    for (int p = 0; p < extra_passes;) {
        ++p;
        std::printf("\n Extra pass %d of %d\n\n", p, extra_passes);
        update_date_and_job_id(functions_job);
        std::snprintf(pass_start_text, sizeof pass_start_text, "%s", date_text);
        t0 = clock_seconds();
        std::fprintf(results_file, "\nExtra pass %d of %d  Start at %s", p, extra_passes, pass_start_text);
        functions_test(OUTER_COUNT, INNER_COUNT, 11);
        double t = clock_seconds() - t0;
        update_date_and_job_id(functions_job);
        std::fprintf(results_file, "Time taken %8.2f secs ", t);
        std::fprintf(results_file, "%8.2f secs difference from first run\n", t - first_pass_seconds);
        std::fprintf(results_file, "Extra pass %d of %d  End   at %s", p, extra_passes, date_text);
        platform_end_record(results_file);
        std::printf("\nTime taken %8.2f secs ", t);
        std::printf("%8.2f secs difference from first run\n", t - first_pass_seconds);
        std::printf("Start at %s", pass_start_text);
        std::printf("End   at %s\n", date_text);
        std::printf("\n********************* %d errors so far (see output file %s)\n", error_count,
                    results_file_name);
    }

    /* --- end --- */
    std::printf(" Finished \n");
    std::fprintf(results_file, "\nFinished %d errors\n\n", error_count);
    platform_close_results(results_file);
}
