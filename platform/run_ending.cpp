// The end of every run, in one order: data files, records, failure line, pause, status.
#include "run_ending.h"

#include "console.h"
#include "data_files.h"
#include "process.h"
#include "results_file.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace
{

const char* failure_pause_text = nullptr;

// Set once an ending has begun: the exit hook then has nothing left to do.
bool run_ended = false;

constexpr std::size_t NAME_ROOM = 256;

// A results file that could not be written, for the failure line; error 0 when the failure
// is the program's own (its lines are printed already).
struct results_failure {
    char name[NAME_ROOM] = "";
    int error = 0;
    // The record that the file refused, still held: tried once more when the data files
    // that were removed may have left room for it.
    std::FILE* refused = nullptr;
};

results_failure failure_of(std::FILE* file, const record_result& result)
{
    results_failure failure;
    std::snprintf(failure.name, sizeof failure.name, "%s", results_name(file));
    failure.error = result.error;
    failure.refused = result.refused ? file : nullptr;
    return failure;
}

// Every open results file's record written, until one fails: that one becomes the failure.
void write_every_record(results_failure& failure)
{
    for (std::FILE* file = results_next_open(nullptr); file != nullptr; file = results_next_open(file)) {
        record_result result = results_write_record(file);
        if (result.error != 0) {
            failure = failure_of(file, result);
            return;
        }
    }
}

[[noreturn]] void end_run(results_failure failure, bool from_exit_hook)
{
    run_ended = true;
    platform_flush();
    // 1. The run's own data files, first: the room they took may be what the records need.
    int removed = platform_remove_owned_data_files();
    // 2. The records: after a failed results write, the refused record is tried once more if
    // room was made, and every other unwritten text is dropped; after the program's own
    // failure, every record is written (its failure line among them).
    if (failure.error == 0) {
        write_every_record(failure);
    } else if (failure.refused != nullptr && removed > 0) {
        results_write_record(failure.refused);
    }
    results_remove_unused_claims();
    results_drop_all();
    // 3. The failure line.
    if (failure.error != 0) {
        std::fprintf(stderr, "Cannot write results file %s: %s\n", failure.name,
                     std::strerror(failure.error));
    }
    // 4. The program's pause.
    if (const char* text = failure_pause_text) {
        failure_pause_text = nullptr;
        std::fputs(text, stdout);
        platform_read_key();
    }
    // 5. The status. Within the exit hook the process is already ending: no second exit.
    platform_flush();
    if (from_exit_hook) {
        std::fflush(nullptr);
        _exit(1);
    }
    std::exit(1);
}

// A run that returns from main without closing a results file still gets its last record,
// checked like every other.
void finish_at_exit()
{
    if (run_ended) {
        return;
    }
    results_failure failure;
    write_every_record(failure);
    if (failure.error != 0) {
        end_run(failure, true);
    }
}

const bool exit_hook_set = std::atexit(finish_at_exit) == 0;

} // namespace

void platform_set_failure_pause(const char* text)
{
    failure_pause_text = text;
}

void platform_end_record(std::FILE* file)
{
    record_result result = results_write_record(file);
    if (result.error != 0) {
        end_run(failure_of(file, result), false);
    }
    platform_check_console();
}

void platform_close_results(std::FILE* file)
{
    platform_end_record(file);
    results_failure failure;
    std::snprintf(failure.name, sizeof failure.name, "%s", results_name(file));
    failure.error = results_close(file);
    if (failure.error != 0) {
        end_run(failure, false);
    }
}

void platform_end_failed_run()
{
    (void)exit_hook_set;
    end_run(results_failure{}, false);
}

void platform_remove_run_files()
{
    platform_remove_owned_data_files();
    results_remove_unused_claims();
}
