// framboll: writes a file of 64 KiB blocks and reads it back in timed passes, or reads an
// existing file to its end; figures on the screen and, stamped, in a results file per run.
#include "sequential_disk.h"

#include "job_id.h"
#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "shared/clock_seconds.h"

#include <cstdio>

static const char* const VERSION_TEXT = "OS/2 Version 1";

// A number typed at a prompt; at end of input the smallest allowed value, so the question
// cannot come back for ever.
static int ask_number()
{
    char answer[NAME_ROOM];
    int value = 0;
    if (!platform_read_line(answer, sizeof answer)) {
        return 1;
    }
    read_number(answer, &value);
    return value;
}

int main(int argc, char* argv[])
{
    platform_start();

    /* --- arguments, names, banner, results file --- */
    read_sequential_arguments(argc, argv);
    build_job_names(sequential_job, argc > 3 ? argv[3] : nullptr);
    if (run_mode == 1) {
        append_job_name_to_data_path();
    }
    std::printf("\n\n KEPHAR C++ Disk Performance Test %s %s\n", VERSION_TEXT, date_text);

    std::FILE* results_file = platform_open_results(results_file_name);
    if (results_file == nullptr) {
        std::printf("    Cannot open results file \n\n");
        end_after_failure();
    }
    std::fprintf(results_file, "\n\n##############################################\n");
    std::fprintf(results_file, "    Disk test kephar in C++ %s\n\n", VERSION_TEXT);
    if (run_mode == 2) {
        std::fprintf(results_file, "    Reading file %s\n\n", data_path);
        std::printf("    Reading file %s\n\n", data_path);
    }

    /* --- questions --- */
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
    }
    while (read_passes < 1) {
        std::printf("    Enter number of read passes               ");
        read_passes = ask_number();
        std::printf("\n");
    }
    std::printf("    Read Passes = %d\n\n", read_passes);

    /* --- writing (run mode 1) --- */
    if (run_mode == 1) {
        fill_write_buffer();
        double t0 = clock_seconds();
        std::FILE* data_file = open_data_file("wb");
        if (data_file == nullptr) {
            std::printf("    Cannot open file 1\n");
            end_after_failure();
        }
        if (!write_data_file(data_file)) {
            // A full disk or a size limit: no rate for data that was not written.
            std::remove(data_path);
            std::printf("    Cannot write file 1\n");
            end_after_failure();
        }
        double t = clock_seconds() - t0;
        update_date_and_job_id(sequential_job);
        double rate = (static_cast<double>(file_bytes) * (1.0 / t)) * (1.0 / 1048576);
        std::fprintf(results_file, "\n    Files written %lld bytes (data*%d)\n\n",
                     static_cast<long long>(file_bytes), write_repeats);
        std::fprintf(results_file, "  %8.2f seconds for writing file  at %8.2f MB/s %s\n", t, rate,
                     time_of_day);
        std::printf("\n    Data file closed %lld bytes (data*%d) \n\n", static_cast<long long>(file_bytes),
                    write_repeats);
        std::printf(" %8.2f seconds for writing file at  %8.2f Mbytes/second\n\n", t, rate);
        platform_end_record(results_file);
    } else {
        std::fprintf(results_file, "\n");
    }

    /* --- read passes --- */
    double pass_mark = clock_seconds();
    for (int p = 1; p <= read_passes; ++p) {
        std::FILE* data_file = open_data_file("rb");
        if (data_file == nullptr) {
            std::printf("    Cannot open file %s\n", data_path);
            end_after_failure();
        }
        if (run_mode == 1) {
            read_checked_pass(data_file);
        } else {
            read_counting_pass(data_file);
        }
        std::fclose(data_file);
        double now = clock_seconds();
        double t = now - pass_mark;
        pass_mark = now;
        update_date_and_job_id(sequential_job);
        if (run_mode == 1) {
            double rate = (static_cast<double>(file_bytes) * (1.0 / t)) * (1.0 / 1048576);
            std::fprintf(results_file, "  %8.2f seconds for read pass %3d at %8.2f MB/s %s\n", t, p, rate,
                         time_of_day);
            std::printf(" %8.2f seconds for read pass %3d at %8.2f Mbytes/second \n", t, p, rate);
        } else {
            double megabytes = static_cast<double>(blocks_read * BLOCK_BYTES) * (1.0 / 1048576);
            double rate = megabytes / t;
            std::fprintf(results_file, "  %8.2f seconds %8.1fMB pass %3d at %8.2f MB/s %s\n", t, megabytes, p,
                         rate, time_of_day);
            std::printf(" %8.2f seconds %8.1fMB pass %3d at %8.2f Mbytes/second \n", t, megabytes, p, rate);
        }
        platform_end_record(results_file);
    }

    /* --- end --- */
    if (run_mode == 1) {
        std::remove(data_path);
        platform_release_data_file(data_path);
    }
    platform_close_results(results_file);
    std::printf("\n    End of program - results are in file %s\n", results_file_name);
    std::printf("    If you can see this close window in normal way\n");
    return 0;
}
