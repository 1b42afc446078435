// wyvernock: writes four data files of patterned 2048-byte blocks, reads them back in timed
// passes in a rotating file order, checks every word, and logs the figures in a results file
// named after the start time.
#include "data_run.h"
#include "disk_blocks_kernels.h"
#include "job_id.h"

#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/disk_space.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "shared/clock_seconds.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr double MEGABYTE = 1048576.0;

// How every failure ends, after its own lines: the words and the key of the results file's
// open failure.
void end_pause()
{
    std::printf("\n    End of program - press any key to exit\n");
    platform_read_key();
}

// The end of a run that cannot go on: the data files this run owns are removed (closed
// first, so that their room is free again), the results file gets what it holds, then the
// pause; status 1.
[[noreturn]] void end_program()
{
    close_data_files();
    platform_end_failed_run();
}

// A data file that cannot be created or opened.
[[noreturn]] void end_for_data_file(int m)
{
    std::printf("Cannot open file %d\n", m + 1);
    std::fprintf(results_file, "Cannot open file %d\n", m + 1);
    end_program();
}

// The first data write that fails ends the run, before any figure is given for it. The
// failure line goes to the results file after the data files are gone, so that a full disk
// has room for it.
[[noreturn]] void end_for_failed_write(int m, int error)
{
    const char* reason = std::strerror(error != 0 ? error : EIO);
    close_data_files();
    record_data_failure(results_file, "write", data_file_names[m], reason);
    end_program();
}

// Input that cannot be used: one line on the screen and in the results file, then the end.
[[noreturn]] void refuse(const char* line)
{
    std::printf("%s", line);
    std::fprintf(results_file, "%s", line);
    end_program();
}

[[noreturn]] void refuse_read_passes()
{
    refuse("    Too many read passes - at most 2147483647\n");
}

void write_block(int m)
{
    errno = 0;
    if (std::fwrite(write_block_buffer, BLOCK_BYTES, 1, data_files[m]) != 1) {
        end_for_failed_write(m, errno);
    }
}

// The last blocks reach the files: checked like every other write.
void close_written_files()
{
    for (int m = 0; m < data_file_count; ++m) {
        std::FILE* file = data_files[m];
        data_files[m] = nullptr;
        errno = 0;
        if (std::fclose(file) != 0) {
            end_for_failed_write(m, errno);
        }
    }
}

void print_description()
{
    std::printf("\n   With the minimum parameters, four files are written each\n");
    std::printf("   0.33 Megabytes. The program block size used is 512 words or\n");
    std::printf("   2048 bytes. Each block has a different bit pattern as \n");
    std::printf("   displayed later. The block has a 3 word header for file\n");
    std::printf("   number (1-4), write repeat (>1 for longer files), pattern\n");
    std::printf("   number (1-164), then 509 words of the pattern. On reading,\n");
    std::printf("   files are selected in a random order. The data is checked\n");
    std::printf("   and any errors are displayed. If errors are detected an\n");
    std::printf("   option is provided to avoid erasing the files.\n\n");
    std::printf("   Input parameters are provided for file length and number\n");
    std::printf("   of read passes.\n\n");
}

// Input that is not a number is replaced by the minimum, and the screen says so.
void note_size_not_a_number()
{
    std::printf("    Size is not a number - the minimum is used\n");
}

void note_passes_not_a_number()
{
    std::printf("    Read passes is not a number - 1 is used\n");
}

// One blank-delimited answer, a longer word taken whole (what does not fit is dropped);
// false at end of input.
bool ask_word(char (&answer)[80])
{
    return platform_scan("%79s%*[^ \t\n\v\f\r]", answer) == 1;
}

bool ask_megabytes(float* value)
{
    char answer[80];
    return ask_word(answer) && read_megabytes(answer, value);
}

count_text ask_count(std::int32_t* value)
{
    char answer[80];
    return ask_word(answer) ? read_count(answer, value) : count_text::not_a_number;
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start();
    platform_set_failure_pause(end_pause);

    /* --- command line, names, and the data files claimed --- */
    std::int32_t write_repeats = 0;
    std::int32_t read_passes = 0;
    float total_megabytes = 0.0f;
    bool size_not_a_number = false;
    count_text passes_text = count_text::number;
    if (argc > 1) {
        size_not_a_number = !read_megabytes(argv[1], &total_megabytes);
        write_repeats = write_repeats_for(total_megabytes);
    }
    if (argc > 2) {
        passes_text = read_count(argv[2], &read_passes);
        if (read_passes < 1) {
            read_passes = 1;
        }
    }
    build_job_names(blocks_job, argc > 3 ? argv[3] : nullptr);
    // Before the results file is opened: the job name is taken by its data files and by its
    // results file.
    int unclaimed_file = claim_data_files();
    update_date_and_job_id(blocks_job);

    /* --- banner and results file --- */
    std::printf(" VB22 C++ Disk Test %s  Job %s", date_text, job_name);
    std::printf("\n\n");
    std::printf(
        "         Based on HAVB22 a KVB Acceptance Trials\n             Program from another era\n\n");
    results_file = platform_open_results(results_file_name);
    if (results_file == nullptr) {
        std::printf("      Cannot open results file \n\n");
        platform_end_failed_run();
    }
    std::fprintf(results_file, "\n\n##############################################\n");
    std::fprintf(results_file, "Disk test vb22 in C++  Job %s\n\n", job_name);
    if (unclaimed_file >= 0) {
        end_for_data_file(unclaimed_file);
    }
    if (size_not_a_number) {
        note_size_not_a_number();
    }
    if (passes_text == count_text::not_a_number) {
        note_passes_not_a_number();
    } else if (passes_text == count_text::too_large) {
        refuse_read_passes();
    }

    /* --- questions --- */
    if (write_repeats == 0) {
        char server_name[80] = " ";
        char client_name[80] = "";
        std::printf("    Enter server computer name: ");
        platform_read_line(server_name, sizeof server_name);
        std::printf("    Enter client computer name: ");
        platform_read_line(client_name, sizeof client_name);
        std::fprintf(results_file, "    Server  %s\n", server_name);
        std::fprintf(results_file, "    Client  %s\n\n", client_name);
        print_description();
        std::printf("   File Size - Enter total Megabytes (minimum 1.33)  ");
        bool is_number = ask_megabytes(&total_megabytes);
        std::printf("\n");
        if (!is_number) {
            note_size_not_a_number();
        }
        total_megabytes = raise_size_answer(total_megabytes);
        write_repeats = write_repeats_for(total_megabytes);
    }
    // 64 bits: above 6393 repeats one file holds more than 2^31 bytes.
    const std::int64_t file_bytes = file_bytes_for(write_repeats);
    const double pass_bytes = 4.0 * static_cast<double>(file_bytes);
    std::printf("\n    Disk Mbytes will use %8.1f\n\n", pass_bytes / MEGABYTE);
    std::fprintf(results_file, "\n    Disk Mbytes will use %8.1f\n\n", pass_bytes / MEGABYTE);
    // A size the disk cannot hold is refused before anything is written.
    const std::int64_t needed = disk_bytes_for(write_repeats);
    const std::int64_t free_bytes = platform_free_bytes(data_file_names[0]);
    if (free_bytes >= 0 && needed > free_bytes) {
        char line[120];
        std::snprintf(line, sizeof line, "    Not enough disk space - %.1f Mbytes needed, %.1f Mbytes free\n",
                      static_cast<double>(needed) / MEGABYTE, static_cast<double>(free_bytes) / MEGABYTE);
        refuse(line);
    }
    if (read_passes == 0) {
        std::printf("    Enter number of read passes               ");
        passes_text = ask_count(&read_passes);
        std::printf("\n");
        if (passes_text == count_text::not_a_number) {
            note_passes_not_a_number();
        } else if (passes_text == count_text::too_large) {
            refuse_read_passes();
        }
        if (read_passes < 1) {
            read_passes = 1;
        }
    }

    /* --- data generation --- */
    double t0 = clock_seconds();
    generate_bit_patterns();
    print_pattern_table();
    build_read_order();
    std::printf("\n\n");
    double t = clock_seconds() - t0;
    std::printf(" %8.2f seconds for data generation and display\n\n", t);
    std::fprintf(results_file, " %8.2f seconds for data generation and display\n\n", t);

    /* --- writing: timed from before the opens to after the last block --- */
    double tw = clock_seconds();
    int unopened_file = open_data_files_for_writing();
    if (unopened_file >= 0) {
        end_for_data_file(unopened_file);
    }
    update_date_and_job_id(blocks_job);
    std::fprintf(results_file, "    File writing starting on %s", date_text);
    for (auto& word : write_block_buffer) {
        word = write_repeats;
    }
    write_block(0); // the header block
    // 64-bit counters: the largest repeat count ends its loop without overflow.
    for (int m = 0; m < data_file_count; ++m) {
        for (std::int64_t r = 1; r <= write_repeats; ++r) {
            for (int p = 1; p <= bit_pattern_count; ++p) {
                fill_write_block(m, static_cast<int>(r), p);
                write_block(m);
            }
        }
    }
    t = clock_seconds() - tw;
    update_date_and_job_id(blocks_job);
    close_written_files();
    double rate = per_second(pass_bytes, t) / MEGABYTE;
    std::fprintf(results_file, "\n %5d files written each %lld bytes (data*%d)\n\n", 4,
                 static_cast<long long>(file_bytes), write_repeats);
    std::fprintf(results_file, " %8.2f seconds writing files at %8.2f MB/sec %s\n", t, rate, date_text);
    platform_end_record(results_file);
    std::printf("\n     4 Data files closed each %lld bytes (data*%d) \n     %s",
                static_cast<long long>(file_bytes), write_repeats, date_text);
    std::printf(" %8.2f seconds for writing files at %8.2f Mbytes/second\n\n", t, rate);

    /* --- read passes: timed from before the opens to after the last block check --- */
    std::int32_t error_score = 0;
    double more_pass_megabytes = 0.0;
    double more_pass_start = 0.0;
    for (std::int64_t q = 1; q <= read_passes; ++q) {
        double tp = clock_seconds();
        int unopened_file = open_data_files_for_reading();
        if (unopened_file >= 0) {
            end_for_data_file(unopened_file);
        }
        read_block(data_files[0], 0); // the header block, never checked
        for (std::int64_t r = 1; r <= write_repeats; ++r) {
            for (int p = 1; p <= bit_pattern_count; ++p) {
                for (int k = 1; k <= 4; ++k) {
                    int f = read_order[k][p];
                    std::size_t bytes = read_block(data_files[f], f);
                    int repeat = static_cast<int>(r);
                    error_score =
                        bytes == BLOCK_BYTES
                            ? check_block(f, repeat, p, bit_patterns[p - 1], error_score)
                            : check_short_block(f, repeat, p, bit_patterns[p - 1], bytes, error_score);
                    if (error_score > 0) {
                        keep_damaged_files();
                    }
                }
            }
        }
        t = clock_seconds() - tp;
        update_date_and_job_id(blocks_job);
        rate = per_second(pass_bytes, t) / MEGABYTE;
        if (q <= 10) {
            std::fprintf(results_file, " %8.2f seconds read pass %3lld at %8.2f MB/sec %s", t,
                         static_cast<long long>(q), rate, date_text);
            more_pass_start = clock_seconds();
        } else {
            more_pass_megabytes += pass_bytes / MEGABYTE;
            if (q == 11) {
                std::fprintf(results_file, "\n%8d more passes - total time given\n", read_passes - 10);
            }
        }
        platform_end_record(results_file);
        close_data_files();
        update_date_and_job_id(blocks_job);
        std::printf("\n     4 Data files closed %s", date_text);
        std::printf(" %8.2f seconds for read pass %4lld of %4d at %8.2f Mbytes/second\n\n", t,
                    static_cast<long long>(q), read_passes, rate);
    }

    /* --- summary of the later passes, removal of the data files --- */
    if (more_pass_megabytes > 0.0) {
        double ts = clock_seconds() - more_pass_start;
        std::fprintf(results_file, "\n %8.2f seconds%10.1f MB  at %8.2f MB/sec %s", ts, more_pass_megabytes,
                     per_second(more_pass_megabytes, ts), date_text);
        platform_end_record(results_file);
    }
    if (error_score == 0) {
        for (const auto& name : data_file_names) {
            std::remove(name);
            platform_release_data_file(name);
        }
        std::printf("\n    Files erased\n\n");
        update_date_and_job_id(blocks_job);
        std::fprintf(results_file, "\n    Finished Files Erased on %s\n", date_text);
    } else {
        erase_dialogue();
    }
    platform_close_results(results_file);
    std::printf("\n    End of program - results are in file %s\n", results_file_name);
}
