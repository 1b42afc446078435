// framboll's phases: results file, questions, the timed write, the timed read passes, the end.
#include "sequential_run.h"

#include "sequential_disk.h"

#include "data_run.h"
#include "job_id.h"
#include "platform/console.h"
#include "platform/disk_space.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"
#include "shared/clock_seconds.h"

#include <cmath>
#include <cstdint>
#include <cstring>

const char* const FAILURE_PAUSE = "\n    End of program\n\n    Press any key to end\n";

namespace
{

const char* const VERSION_TEXT = "OS/2 Version 1";

// A number typed at a prompt; at end of input the smallest allowed value, so the question
// cannot come back for ever.
int ask_number()
{
    char answer[NAME_ROOM];
    int value = 0;
    if (!platform_read_line(answer, sizeof answer)) {
        return 1;
    }
    read_number(answer, &value);
    return value;
}

// MB/s of bytes written or read in seconds, in the order of the rate's formula.
double rate_of(std::int64_t bytes, double seconds)
{
    return (static_cast<double>(bytes) * (1.0 / rate_seconds(seconds))) * (1.0 / 1048576);
}

// A size the file system cannot hold is refused before any data is written. The free space is
// shown rounded down, so that it never reads as the size needed.
void refuse_size_beyond_free_space(std::FILE* results_file)
{
    std::int64_t free_bytes = platform_free_bytes(data_path);
    if (free_bytes < 0 || file_bytes <= free_bytes) {
        return;
    }
    double free_mebibytes = std::floor(static_cast<double>(free_bytes) / 1048576 * 100) / 100;
    std::printf("    Not enough free space for %s: %d MiB needed, %.2f MiB free\n", data_path, write_repeats,
                free_mebibytes);
    std::fprintf(results_file, "    Not enough free space for %s: %d MiB needed, %.2f MiB free\n", data_path,
                 write_repeats, free_mebibytes);
    platform_end_failed_run();
}

} // namespace

void print_banner()
{
    std::printf("\n\n KEPHAR C++ Disk Performance Test %s %s\n", VERSION_TEXT, date_text);
}

std::FILE* open_results_with_head()
{
    std::FILE* results_file = platform_open_results(results_file_name);
    if (results_file == nullptr) {
        std::printf("    Cannot open results file \n\n");
        platform_end_failed_run();
    }
    std::fprintf(results_file, "\n\n##############################################\n");
    std::fprintf(results_file, "    Disk test kephar in C++ %s\n\n", VERSION_TEXT);
    if (run_mode == 2) {
        std::fprintf(results_file, "    Reading file %s\n\n", data_path);
        std::printf("    Reading file %s\n\n", data_path);
    }
    return results_file;
}

void ask_run_questions(std::FILE* results_file)
{
    if (write_repeats == 0) {
        std::printf("    %s Enter server computer name: ", job_name);
        platform_read_line(server_name, sizeof server_name);
        std::printf("    %s Enter client computer name: ", job_name);
        platform_read_line(client_name, sizeof client_name);
        std::fprintf(results_file, "    Server  %s\n", server_name);
        std::fprintf(results_file, "    Client  %s\n\n", client_name);
        std::printf("\n");
    }
    std::fprintf(results_file, "    Job %s %s  ", job_name, date_text);
    if (run_mode == 1) {
        while (write_repeats < 1) {
            std::printf("    File Size - Enter number of %d repeats ", 1048576);
            write_repeats = ask_number();
            std::printf("\n");
        }
        file_bytes = static_cast<std::int64_t>(write_repeats) * 1048576;
        double megabytes = static_cast<double>(file_bytes) * (1.0 / 1024) * (1.0 / 1024);
        std::printf("\n    Data File %s %8.1f Mbytes\n\n", data_path, megabytes);
        std::fprintf(results_file, "\n    Data File %s %8.1f Mbytes\n\n", data_path, megabytes);
        refuse_size_beyond_free_space(results_file);
    }
    while (read_passes < 1) {
        std::printf("    Enter number of read passes               ");
        read_passes = ask_number();
        std::printf("\n");
    }
    std::printf("    Read Passes = %d\n\n", read_passes);
}

void write_timed_data_file(std::FILE* results_file)
{
    fill_write_buffer();
    double t0 = clock_seconds();
    std::FILE* data_file = open_claimed_data_file();
    if (data_file == nullptr) {
        std::printf("    Cannot open file 1\n");
        std::fprintf(results_file, "    Cannot open file 1\n");
        platform_end_failed_run();
    }
    int error = write_data_file(data_file);
    double t = clock_seconds() - t0;
    if (error != 0) {
        // A full disk, a file-size limit, an I/O error: no rate for data that was not written.
        end_for_data_failure(results_file, "write", data_path, std::strerror(error));
    }
    update_date_and_job_id(sequential_job);
    double rate = rate_of(file_bytes, t);
    std::fprintf(results_file, "\n    Files written %lld bytes (data*%d)\n\n",
                 static_cast<long long>(file_bytes), write_repeats);
    std::fprintf(results_file, "  %8.2f seconds for writing file  at %8.2f MB/s %s\n", t, rate, time_of_day);
    std::printf("\n    Data file closed %lld bytes (data*%d) \n\n", static_cast<long long>(file_bytes),
                write_repeats);
    std::printf(" %8.2f seconds for writing file at  %8.2f Mbytes/second\n\n", t, rate);
    platform_end_record(results_file);
}

void read_timed_passes(std::FILE* results_file)
{
    double pass_mark = clock_seconds();
    // Counted up before each pass, so a count of 2^31 - 1 never steps past the int range.
    for (int p = 0; p < read_passes;) {
        ++p;
        std::FILE* pass_file = open_data_file();
        if (pass_file == nullptr) {
            std::printf("    Cannot open file %s\n", data_path);
            platform_end_failed_run();
        }
        read_fault fault = run_mode == 1 ? read_checked_pass(pass_file) : read_counting_pass(pass_file);
        std::fclose(pass_file);
        double now = clock_seconds();
        double t = now - pass_mark;
        if (fault.any()) {
            // A failed read, or a file cut short since it was written, is no pass.
            char reason[128];
            describe_read_fault(fault, reason, sizeof reason);
            end_for_data_failure(results_file, "read", data_path, reason);
        }
        update_date_and_job_id(sequential_job);
        if (run_mode == 1) {
            double rate = rate_of(file_bytes, t);
            std::fprintf(results_file, "  %8.2f seconds for read pass %3d at %8.2f MB/s %s\n", t, p, rate,
                         time_of_day);
            std::printf(" %8.2f seconds for read pass %3d at %8.2f Mbytes/second \n", t, p, rate);
        } else {
            double megabytes = static_cast<double>(blocks_read * BLOCK_BYTES) * (1.0 / 1048576);
            double rate = megabytes / rate_seconds(t);
            std::fprintf(results_file, "  %8.2f seconds %8.1fMB pass %3d at %8.2f MB/s %s\n", t, megabytes, p,
                         rate, time_of_day);
            std::printf(" %8.2f seconds %8.1fMB pass %3d at %8.2f Mbytes/second \n", t, megabytes, p, rate);
        }
        platform_end_record(results_file);
        // The record's write and flush stay outside the next pass's span.
        pass_mark = clock_seconds();
    }
}

void finish_run(std::FILE* results_file)
{
    if (run_mode == 1) {
        remove_data_file();
    }
    platform_close_results(results_file);
    std::printf("\n    End of program - results are in file %s\n", results_file_name);
    std::printf("    If you can see this close window in normal way\n");
}
