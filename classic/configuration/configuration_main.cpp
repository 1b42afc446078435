// nettlecard: asks for the machine's configuration details once and appends them to
// benchsys.txt, to go with a set of benchmark results files from the same machine.
#include "frame.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>

int main()
{
    platform_start();

    /* --- title and results file --- */
    config_fields fields;
    init_config_fields(fields);
    std::printf("\n");
    std::printf("Benchmark Configuration Details\n\n");
    std::FILE* results_file = open_results_file(recorder_profile);

    /* --- dialogue and record --- */
    ask_configuration_details(recorder_profile, fields);
    write_configuration_lines(results_file, recorder_profile, fields);
    platform_close_results(results_file);

    /* --- closing text and key pause --- */
    print_closing_text(recorder_profile, 1);
}
