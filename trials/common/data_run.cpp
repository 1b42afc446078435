// The claim of a free job name and the record of a failed data write or read.
#include "data_run.h"

#include "platform/data_files.h"
#include "platform/results_file.h"

#include <cerrno>

namespace
{

// Every name of one day: job names run from HHMMSS 000000 to 235959.
constexpr int CLAIM_TRIES = 86400;

} // namespace

int claim_free_job_name(const job_kind& kind, data_files_maker make, data_files_giver give_back)
{
    for (int tries = 1;; ++tries) {
        int error = make();
        if (error == 0) {
            error = platform_claim_results(results_file_name);
            if (error != EEXIST) {
                // Made, or a folder where no results file can be made at all: the run's own
                // open of it says so.
                return 0;
            }
            give_back();
        }
        if (error != EEXIST) {
            return error;
        }
        if (tries == CLAIM_TRIES) {
            return EEXIST;
        }
        take_next_job_name(kind);
    }
}

void record_data_failure(std::FILE* results_file, const char* verb, const char* name, const char* reason)
{
    platform_remove_owned_data_files();
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot %s data file %s: %s\n", verb, name, reason);
    std::fprintf(results_file, "Cannot %s data file %s: %s\n", verb, name, reason);
    platform_end_record(results_file);
}
