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

int create_claimed_file(const char* name, file_facts* claimed)
{
    std::FILE* file = platform_create_data_file(name);
    if (file == nullptr) {
        return errno;
    }
    bool known = platform_facts_of_stream(file, claimed);
    int error = known ? 0 : errno;
    std::fclose(file);
    if (!known) {
        std::remove(name);
        platform_release_data_file(name);
    }
    return error;
}

std::FILE* open_claimed_file(const char* name, const file_facts& claimed)
{
    bool created = false;
    int descriptor = platform_open_data_file_unemptied(name, &created);
    if (descriptor < 0) {
        return nullptr;
    }
    // A file created here is owned, and goes at the run's end.
    file_facts found;
    if (created || !platform_facts_of_descriptor(descriptor, &found) || !found.regular ||
        !platform_same_file(found, claimed)) {
        platform_close_descriptor(descriptor);
        errno = EEXIST;
        return nullptr;
    }
    return platform_empty_for_writing(descriptor);
}

void record_data_failure(std::FILE* results_file, const char* verb, const char* name, const char* reason)
{
    platform_remove_owned_data_files();
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot %s data file %s: %s\n", verb, name, reason);
    std::fprintf(results_file, "Cannot %s data file %s: %s\n", verb, name, reason);
    platform_end_record(results_file);
}
