// velligant: the speed of MMX instructions. Eleven timed tests over two arrays of 64-bit
// words, each calibrated until one run lasts 4 seconds, reported as passes, seconds, MOPS,
// MB/S and a check value on the screen and appended to MMXres.txt (or the file named).
#include "mmx_kernels.h"
#include "speed_common.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Every failure ends as one of a results file that cannot be opened: these words, then one key.
const char* const END_PAUSE = "\n    End of program\n\n    Press any key to end\n";

const char version_text[] = "OS/2 Version 1";

void print_banner(std::FILE* out)
{
    std::fprintf(out, "\n       MMX Speed Test %s %s ", version_text, date_text);
}

void print_dimensions(std::FILE* out, int array_dim, const char* results_file_name)
{
    std::fprintf(out, "   Array Dimensions %d 64 bit words x 2, log file %s\n\n", array_dim,
                 results_file_name);
}

void print_heading(std::FILE* out)
{
    std::fprintf(out, "Test                        Passes   Secs     MOPS     MB/S    Result\n\n");
}

// The usage text, a key, the stored example, a key, and the end of the program.
[[noreturn]] void print_usage()
{
    print_usage_text(stdout);
    platform_read_key();
    print_stored_example(stdout);
    platform_read_key();
    std::exit(0);
}

// Calibrates one test until a round lasts 4 seconds, then prints its line on the screen and
// in the results file.
void measure(const mmx_test& test, int array_dim, int pass_base, std::FILE* results_file)
{
    int passes = test.start_passes_per_base * pass_base;
    std::int32_t elapsed_ms;
    for (;;) {
        elapsed_ms = run_round(test, array_dim, passes);
        if (round_accepted(elapsed_ms)) {
            break;
        }
        passes = next_passes(passes, elapsed_ms);
    }
    mmx_figures figures =
        compute_figures(array_dim, passes, test.ops_per_word, test.bytes_per_op, elapsed_ms);
    print_test_line(stdout, test, passes, figures, mmx_result);
    print_test_line(results_file, test, passes, figures, mmx_result);
    platform_end_record(results_file);
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start();

    /* --- values, banner and command line --- */
    int array_dim = DIM_MINIMUM;
    int pass_base = 10;
    int close_mode = CLOSE_MODE_NOT_GIVEN;
    char results_file_name[NAME_FIELD];
    std::memcpy(results_file_name, default_results_file_name, NAME_FIELD);

    update_date_text();
    print_banner(stdout);
    read_command_line(argc, argv, close_mode, results_file_name, array_dim);
    if (close_mode == CLOSE_MODE_UNRECOGNISED) {
        print_usage();
    }
    print_compiler_line(stdout);
    print_dimensions(stdout, array_dim, results_file_name);

    /* --- processor check --- */
    if (!mmx_detected()) {
        std::printf("\n\n           Program will not run. MMX facilities not detected.\n\n");
        std::printf("                      Press any key to close.\n");
        platform_read_key();
        return 0;
    }

    /* --- results file and headings --- */
    platform_set_failure_pause(END_PAUSE);
    std::FILE* results_file = platform_open_results(results_file_name);
    if (results_file == nullptr) {
        std::printf("    Cannot open results file \n\n");
        platform_end_failed_run();
    }
    print_heading(stdout);
    print_banner(results_file);
    print_compiler_line(results_file);
    print_dimensions(results_file, array_dim, results_file_name);
    print_heading(results_file);
    platform_end_record(results_file);

    /* --- the eleven instruction tests --- */
    for (const mmx_test& test : mmx_tests) {
        measure(test, array_dim, pass_base, results_file);
    }

    /* --- the end --- */
    platform_close_results(results_file);
    if (close_mode == CLOSE_MODE_NO_CLOSE) {
        std::printf("\nPress any key to end\n");
        platform_read_key();
    }
    return 0;
}
