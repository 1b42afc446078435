// framboll: writes a file of 64 KiB blocks and reads it back in timed passes, or reads an
// existing file to its end; figures on the screen and, stamped, in a results file per run.
#include "sequential_disk.h"
#include "sequential_run.h"

#include "job_id.h"
#include "platform/process.h"
#include "platform/run_ending.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    platform_start();
    platform_set_failure_pause(FAILURE_PAUSE);

    /* --- arguments, names, banner --- */
    read_sequential_arguments(argc, argv);
    build_job_names(sequential_job, argc > 3 ? argv[3] : nullptr);
    print_banner();

    /* --- job name: claimed by the data file (run mode 1) and the results file at once --- */
    // A data file that cannot be made is reported where the write opens it.
    claim_job_name();

    /* --- results file and questions --- */
    std::FILE* results_file = open_results_with_head();
    ask_run_questions(results_file);

    /* --- writing (run mode 1): the open, every block and the close are timed --- */
    if (run_mode == 1) {
        write_timed_data_file(results_file);
    } else {
        std::fprintf(results_file, "\n");
    }

    /* --- read passes --- */
    read_timed_passes(results_file);

    /* --- end --- */
    finish_run(results_file);
    return 0;
}
