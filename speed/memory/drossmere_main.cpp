// drossmere: how fast the machine reads memory with nine simple loop forms at ten data sizes
// from 4,000 to 2,048,000 bytes; one screen line per measurement and one line of nine rates
// per size appended to XferMBPS.txt.
#include "memory_kernels.h"
#include "speed_common.h"

#include "clock_seconds.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>

namespace
{

// Every failure ends as one of a results file that cannot be opened: these words, then one key.
const char* const END_PAUSE = "Press any key\n";

const char version_text[] = "OS/2 Version 1";

// Calibrates one form at size n until a timed run lasts 4 seconds, prints its screen line
// and returns its rate in MB/s.
double measure_form(const loop_form& form, int n)
{
    int element_count = form.elements_per_n * n;
    int passes = start_passes(n);
    double t;
    for (;;) {
        form.set_initial_values(element_count);
        double t0 = clock_seconds();
        form.run(element_count, passes);
        t = clock_seconds() - t0;
        if (run_accepted(t)) {
            break;
        }
        passes = next_passes(passes, t);
    }
    double rate = transfer_rate(element_count, passes, form.bytes_per_element, t);
    double result = form.result(element_count);
    std::printf("%s", form.label);
    if (form.integer_result) {
        std::printf("%8d x %6d %7d %5.2f %8.2f %15d\n", passes, element_count, 16 * n, t, rate,
                    static_cast<int>(result));
    } else {
        std::printf("%8d x %6d %7d %5.2f %8.2f %15.0f\n", passes, element_count, 16 * n, t, rate, result);
    }
    return rate;
}

} // namespace

int main()
{
    platform_start();

    /* --- results file --- */
    platform_set_failure_pause(END_PAUSE);
    std::FILE* results_file = platform_open_results("XferMBPS.txt");
    if (results_file == nullptr) {
        std::printf("Cannot open results file \n\n");
        platform_end_failed_run();
    }

    /* --- banner and headings --- */
    update_date_text();
    std::printf("\n   Memory Reading Speed Test %s %s ", version_text, date_text);
    std::printf("Test                  Passes             Bytes  Secs   MB/Sec       Result\n\n");
    std::fprintf(results_file, "     Memory Reading Speed Test %s\n", version_text);
    std::fprintf(results_file, "\n               Start of test %s\n\n", date_text);
    std::fprintf(results_file, "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]\n");
    std::fprintf(results_file, "   Bytes    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   Int\n");
    std::fprintf(results_file,
                 "    Used    MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S\n\n");
    platform_end_record(results_file);

    /* --- nine forms at each size, one line of rates per size --- */
    for (int n : array_sizes) {
        double rates[FORM_COUNT];
        for (int f = 0; f < FORM_COUNT; ++f) {
            rates[f] = measure_form(loop_forms[f], n);
            if (f == 2) {
                std::fprintf(results_file, "%8d %7.1f%7.1f%7.1f", 16 * n, rates[0], rates[1], rates[2]);
            } else if (f == 5) {
                std::fprintf(results_file, "%7.1f%7.1f%7.1f", rates[3], rates[4], rates[5]);
            } else if (f == 8) {
                std::fprintf(results_file, "%7.1f%7.1f%7.1f\n", rates[6], rates[7], rates[8]);
                platform_end_record(results_file); // a size line reaches the file whole
            }
        }
    }

    /* --- end of test --- */
    update_date_text();
    std::printf("\n  End of test %s", date_text);
    std::fprintf(results_file, "\n                End of test %s", date_text);
    std::fprintf(results_file, "\n\n\n");
    platform_close_results(results_file);

    std::printf("\nPress any key\n");
    platform_read_key();
}
