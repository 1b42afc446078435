// wyvernock's phases: command line, results file, questions, data generation, the timed
// write, the timed read passes with their checks, and the end.
#include "disk_blocks_run.h"

#include "data_run.h"
#include "job_id.h"
#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/disk_space.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"
#include "shared/clock_seconds.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

const char* const END_PAUSE = "\n    End of program - press any key to exit\n";

namespace
{

constexpr double MEGABYTE = 1048576.0;

// The end of a run that cannot go on: the data streams closed first, so that the room of the
// files, which the run ending removes, is free again; then the run ending.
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

// The first data write that fails ends the run, before any figure is given for it.
[[noreturn]] void end_for_failed_write(int m, int error)
{
    const char* reason = std::strerror(error != 0 ? error : EIO);
    close_data_files();
    end_for_data_failure(results_file, "write", data_file_names[m], reason);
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

// A read-pass count that is not a number is replaced by 1, and one too large is refused.
void check_passes_text(count_text passes_text)
{
    if (passes_text == count_text::not_a_number) {
        std::printf("    Read passes is not a number - 1 is used\n");
    } else if (passes_text == count_text::too_large) {
        refuse_read_passes();
    }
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

// A size the disk cannot hold is refused before anything is written. The size needed is
// shown rounded up and the free space rounded down, so that the two never read as equal.
void refuse_size_beyond_free_space(const blocks_run& run)
{
    const std::int64_t needed = disk_bytes_for(run.write_repeats);
    const std::int64_t free_bytes = platform_free_bytes(data_file_names[0]);
    if (free_bytes < 0 || needed <= free_bytes) {
        return;
    }
    char line[120];
    std::snprintf(line, sizeof line, "    Not enough disk space - %.1f Mbytes needed, %.1f Mbytes free\n",
                  std::ceil(static_cast<double>(needed) / MEGABYTE * 10) / 10,
                  std::floor(static_cast<double>(free_bytes) / MEGABYTE * 10) / 10);
    refuse(line);
}

// One read pass over the four files, every block checked; the new error score.
std::int32_t read_checked_pass(const blocks_run& run, std::int32_t error_score)
{
    int unopened_file = open_data_files_for_reading();
    if (unopened_file >= 0) {
        end_for_data_file(unopened_file);
    }
    read_block(data_files[0], 0); // the header block, never checked
    for (std::int64_t r = 1; r <= run.write_repeats; ++r) {
        for (int p = 1; p <= bit_pattern_count; ++p) {
            for (int k = 1; k <= 4; ++k) {
                int f = read_order[k][p];
                std::size_t bytes = read_block(data_files[f], f);
                int repeat = static_cast<int>(r);
                error_score = bytes == BLOCK_BYTES
                                  ? check_block(f, repeat, p, bit_patterns[p - 1], error_score)
                                  : check_short_block(f, repeat, p, bit_patterns[p - 1], bytes, error_score);
                if (error_score > 0) {
                    keep_damaged_files();
                }
            }
        }
    }
    return error_score;
}

} // namespace

blocks_run read_command_line(int argc, char* argv[])
{
    blocks_run run;
    if (argc > 1) {
        run.size_not_a_number = !read_megabytes(argv[1], &run.total_megabytes);
        run.write_repeats = write_repeats_for(run.total_megabytes);
    }
    if (argc > 2) {
        run.passes_text = read_count(argv[2], &run.read_passes);
        if (run.read_passes < 1) {
            run.read_passes = 1;
        }
    }
    build_job_names(blocks_job, argc > 3 ? argv[3] : nullptr);
    return run;
}

void open_results_and_report(const blocks_run& run, int unclaimed_file)
{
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
    if (run.size_not_a_number) {
        note_size_not_a_number();
    }
    check_passes_text(run.passes_text);
}

void ask_run_questions(blocks_run& run)
{
    if (run.write_repeats == 0) {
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
        bool is_number = ask_megabytes(&run.total_megabytes);
        std::printf("\n");
        if (!is_number) {
            note_size_not_a_number();
        }
        run.total_megabytes = raise_size_answer(run.total_megabytes);
        run.write_repeats = write_repeats_for(run.total_megabytes);
    }
    // 64 bits: above 6393 repeats one file holds more than 2^31 bytes.
    run.file_bytes = file_bytes_for(run.write_repeats);
    run.pass_bytes = 4.0 * static_cast<double>(run.file_bytes);
    std::printf("\n    Disk Mbytes will use %8.1f\n\n", run.pass_bytes / MEGABYTE);
    std::fprintf(results_file, "\n    Disk Mbytes will use %8.1f\n\n", run.pass_bytes / MEGABYTE);
    refuse_size_beyond_free_space(run);
    if (run.read_passes == 0) {
        std::printf("    Enter number of read passes               ");
        count_text passes_text = ask_count(&run.read_passes);
        std::printf("\n");
        check_passes_text(passes_text);
        if (run.read_passes < 1) {
            run.read_passes = 1;
        }
    }
}

void generate_data()
{
    double t0 = clock_seconds();
    generate_bit_patterns();
    print_pattern_table();
    build_read_order();
    std::printf("\n\n");
    double t = clock_seconds() - t0;
    std::printf(" %8.2f seconds for data generation and display\n\n", t);
    std::fprintf(results_file, " %8.2f seconds for data generation and display\n\n", t);
}

void write_timed_files(const blocks_run& run)
{
    double tw = clock_seconds();
    int unopened_file = open_data_files_for_writing();
    if (unopened_file >= 0) {
        end_for_data_file(unopened_file);
    }
    update_date_and_job_id(blocks_job);
    std::fprintf(results_file, "    File writing starting on %s", date_text);
    for (auto& word : write_block_buffer) {
        word = run.write_repeats;
    }
    write_block(0); // the header block
    // 64-bit counters: the largest repeat count ends its loop without overflow.
    for (int m = 0; m < data_file_count; ++m) {
        for (std::int64_t r = 1; r <= run.write_repeats; ++r) {
            for (int p = 1; p <= bit_pattern_count; ++p) {
                fill_write_block(m, static_cast<int>(r), p);
                write_block(m);
            }
        }
    }
    double t = clock_seconds() - tw;
    update_date_and_job_id(blocks_job);
    close_written_files();
    double rate = per_second(run.pass_bytes, t) / MEGABYTE;
    std::fprintf(results_file, "\n %5d files written each %lld bytes (data*%d)\n\n", 4,
                 static_cast<long long>(run.file_bytes), run.write_repeats);
    std::fprintf(results_file, " %8.2f seconds writing files at %8.2f MB/sec %s\n", t, rate, date_text);
    platform_end_record(results_file);
    std::printf("\n     4 Data files closed each %lld bytes (data*%d) \n     %s",
                static_cast<long long>(run.file_bytes), run.write_repeats, date_text);
    std::printf(" %8.2f seconds for writing files at %8.2f Mbytes/second\n\n", t, rate);
}

std::int32_t read_timed_passes(const blocks_run& run)
{
    std::int32_t error_score = 0;
    double more_pass_megabytes = 0.0;
    double more_pass_start = 0.0;
    for (std::int64_t q = 1; q <= run.read_passes; ++q) {
        double tp = clock_seconds();
        error_score = read_checked_pass(run, error_score);
        double t = clock_seconds() - tp;
        update_date_and_job_id(blocks_job);
        double rate = per_second(run.pass_bytes, t) / MEGABYTE;
        if (q <= 10) {
            std::fprintf(results_file, " %8.2f seconds read pass %3lld at %8.2f MB/sec %s", t,
                         static_cast<long long>(q), rate, date_text);
            more_pass_start = clock_seconds();
        } else {
            more_pass_megabytes += run.pass_bytes / MEGABYTE;
            if (q == 11) {
                std::fprintf(results_file, "\n%8d more passes - total time given\n", run.read_passes - 10);
            }
        }
        // Closed before the record goes out: should the record not fit, the files' room can
        // only be freed once no stream holds them.
        close_data_files();
        platform_end_record(results_file);
        update_date_and_job_id(blocks_job);
        std::printf("\n     4 Data files closed %s", date_text);
        std::printf(" %8.2f seconds for read pass %4lld of %4d at %8.2f Mbytes/second\n\n", t,
                    static_cast<long long>(q), run.read_passes, rate);
    }
    if (more_pass_megabytes > 0.0) {
        double ts = clock_seconds() - more_pass_start;
        std::fprintf(results_file, "\n %8.2f seconds%10.1f MB  at %8.2f MB/sec %s", ts, more_pass_megabytes,
                     per_second(more_pass_megabytes, ts), date_text);
        platform_end_record(results_file);
    }
    return error_score;
}

void finish_run(std::int32_t error_score)
{
    if (error_score == 0) {
        for (const auto& name : data_file_names) {
            platform_remove_data_file(name);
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
