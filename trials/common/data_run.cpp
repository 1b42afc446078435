// The claim of a free job name and the end of a run whose data file failed.
#include "data_run.h"

#include "platform/data_files.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cerrno>

namespace
{

// Every name of one day: job names run from HHMMSS 000000 to 235959.
constexpr int CLAIM_TRIES = 86400;

int nothing_to_make()
{
    return 0;
}

void nothing_to_give_back() {}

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

void claim_free_results_name(const job_kind& kind)
{
    claim_free_job_name(kind, nothing_to_make, nothing_to_give_back);
}

int create_claimed_file(const char* name)
{
    std::FILE* file = platform_create_data_file(name);
    if (file == nullptr) {
        return errno;
    }
    std::fclose(file);
    return 0;
}

std::FILE* open_claimed_file(const char* name)
{
    return platform_reopen_data_file(name);
}

void end_for_data_failure(std::FILE* results_file, const char* verb, const char* name, const char* reason)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot %s data file %s: %s\n", verb, name, reason);
    std::fprintf(results_file, "Cannot %s data file %s: %s\n", verb, name, reason);
    platform_end_failed_run();
}
