// wyvernock: writes four data files of patterned 2048-byte blocks, reads them back in timed
// passes in a rotating file order, checks every word, and logs the figures in a results file
// named after the start time.
#include "disk_blocks_run.h"

#include "job_id.h"
#include "platform/process.h"
#include "platform/run_ending.h"

int main(int argc, char* argv[])
{
    platform_start();
    platform_set_failure_pause(END_PAUSE);

    /* --- command line, names, and the data files claimed --- */
    blocks_run run = read_command_line(argc, argv);
    // Before the results file is opened: the job name is taken by its data files and by its
    // results file.
    int unclaimed_file = claim_data_files();
    update_date_and_job_id(blocks_job);

    /* --- banner, results file, questions --- */
    open_results_and_report(run, unclaimed_file);
    ask_run_questions(run);

    /* --- data generation, writing, read passes --- */
    generate_data();
    write_timed_files(run);
    std::int32_t error_score = read_timed_passes(run);

    /* --- removal of the data files, or the erase question --- */
    finish_run(error_score);
}
