// wyvernock: writes four data files of patterned 2048-byte blocks, reads them back in timed
// passes in a rotating file order, checks every word, and logs the figures in a results file
// named after the start time.
#include "disk_blocks_kernels.h"
#include "job_id.h"

#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "shared/clock_seconds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr double MEGABYTE = 1048576.0;

// Opens the four data files in order 0 to 3; a file that cannot be opened ends the run.
void open_data_files(const char* mode)
{
    for (int m = 0; m < data_file_count; ++m) {
        data_files[m] = std::fopen(data_file_names[m], mode);
        if (data_files[m] == nullptr) {
            std::printf("Cannot open file %d\n", m + 1);
            std::fprintf(results_file, "Cannot open file %d\n", m + 1);
            platform_close_results(results_file);
            std::printf("\nEnd of program\n");
            platform_end_failed_run();
        }
        if (mode[0] == 'w') {
            platform_own_data_file(data_file_names[m]);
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

// One blank-delimited answer; false at end of input or when it is not a number.
bool ask_megabytes(float* value)
{
    char answer[80];
    return platform_scan("%79s", answer) == 1 && read_megabytes(answer, value);
}

bool ask_count(std::int32_t* value)
{
    char answer[80];
    return platform_scan("%79s", answer) == 1 && read_count(answer, value);
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start();

    /* --- command line and names --- */
    std::int32_t write_repeats = 0;
    std::int32_t read_passes = 0;
    float total_megabytes = 0.0f;
    bool size_not_a_number = false;
    bool passes_not_a_number = false;
    if (argc > 1) {
        size_not_a_number = !read_megabytes(argv[1], &total_megabytes);
        write_repeats = write_repeats_for(total_megabytes);
    }
    if (argc > 2) {
        passes_not_a_number = !read_count(argv[2], &read_passes);
        if (read_passes < 1) {
            read_passes = 1;
        }
    }
    build_job_names(blocks_job, argc > 3 ? argv[3] : nullptr);
    for (int m = 0; m < data_file_count; ++m) {
        std::snprintf(data_file_names[m], sizeof data_file_names[m], "%s.tm%d", job_name, m + 1);
    }
    update_date_and_job_id(blocks_job);

    /* --- banner and results file --- */
    std::printf(" VB22 C++ Disk Test %s  Job %s", date_text, job_name);
    std::printf("\n\n");
    std::printf(
        "         Based on HAVB22 a KVB Acceptance Trials\n             Program from another era\n\n");
    results_file = platform_open_results(results_file_name);
    if (results_file == nullptr) {
        std::printf("      Cannot open results file \n\n");
        std::printf("\n    End of program - press any key to exit\n");
        platform_read_key();
        return 1;
    }
    std::fprintf(results_file, "\n\n##############################################\n");
    std::fprintf(results_file, "Disk test vb22 in C++  Job %s\n\n", job_name);
    if (size_not_a_number) {
        note_size_not_a_number();
    }
    if (passes_not_a_number) {
        note_passes_not_a_number();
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
    if (read_passes == 0) {
        std::printf("    Enter number of read passes               ");
        bool is_number = ask_count(&read_passes);
        std::printf("\n");
        if (!is_number) {
            note_passes_not_a_number();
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
    open_data_files("wb");
    update_date_and_job_id(blocks_job);
    std::fprintf(results_file, "    File writing starting on %s", date_text);
    for (auto& word : write_block_buffer) {
        word = write_repeats;
    }
    std::fwrite(write_block_buffer, BLOCK_BYTES, 1, data_files[0]); // the header block
    for (int m = 0; m < data_file_count; ++m) {
        for (int r = 1; r <= write_repeats; ++r) {
            for (int p = 1; p <= bit_pattern_count; ++p) {
                fill_write_block(m, r, p);
                std::fwrite(write_block_buffer, BLOCK_BYTES, 1, data_files[m]);
            }
        }
    }
    t = clock_seconds() - tw;
    update_date_and_job_id(blocks_job);
    double rate = per_second(pass_bytes, t) / MEGABYTE;
    std::fprintf(results_file, "\n %5d files written each %lld bytes (data*%d)\n\n", 4,
                 static_cast<long long>(file_bytes), write_repeats);
    std::fprintf(results_file, " %8.2f seconds writing files at %8.2f MB/sec %s\n", t, rate, date_text);
    platform_end_record(results_file);
    close_data_files();
    std::printf("\n     4 Data files closed each %lld bytes (data*%d) \n     %s",
                static_cast<long long>(file_bytes), write_repeats, date_text);
    std::printf(" %8.2f seconds for writing files at %8.2f Mbytes/second\n\n", t, rate);

    /* --- read passes: timed from before the opens to after the last block check --- */
    std::int32_t error_score = 0;
    double more_pass_megabytes = 0.0;
    double more_pass_start = 0.0;
    for (int q = 1; q <= read_passes; ++q) {
        double tp = clock_seconds();
        open_data_files("rb");
        read_block(data_files[0], 0); // the header block, never checked
        for (int r = 1; r <= write_repeats; ++r) {
            for (int p = 1; p <= bit_pattern_count; ++p) {
                for (int k = 1; k <= 4; ++k) {
                    int f = read_order[k][p];
                    if (read_block(data_files[f], f) < 4) {
                        // A short read may have filled only the start of the buffer, and the
                        // rest still holds the previous block, often of the same pattern: mark
                        // the last word, which a short read never reaches, as not read.
                        read_block_buffer[BLOCK_WORDS - 1] = ~bit_patterns[p - 1];
                    }
                    error_score = check_block(f, r, p, bit_patterns[p - 1], error_score);
                }
            }
        }
        t = clock_seconds() - tp;
        update_date_and_job_id(blocks_job);
        rate = per_second(pass_bytes, t) / MEGABYTE;
        if (q <= 10) {
            std::fprintf(results_file, " %8.2f seconds read pass %3d at %8.2f MB/sec %s", t, q, rate,
                         date_text);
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
        std::printf(" %8.2f seconds for read pass %4d of %4d at %8.2f Mbytes/second\n\n", t, q, read_passes,
                    rate);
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
