// wyvernock: bit patterns, read order, block layout, block check and erase dialogue.
#include "disk_blocks_kernels.h"

#include "data_run.h"
#include "job_id.h"
#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>

std::int32_t bit_patterns[PATTERN_ROOM];
int bit_pattern_count;
int read_order[5][PATTERN_ROOM];
int order_rotation[5];
int candidate_files[5];

// Page-aligned, like the stream buffers below, which the kernel copies the data in and out of.
alignas(4096) std::int32_t write_block_buffer[BLOCK_WORDS];
alignas(4096) std::int32_t read_block_buffer[BLOCK_WORDS];

std::FILE* results_file;
std::FILE* data_files[data_file_count];
char data_file_names[data_file_count][24];
char erase_answer[80];

namespace
{
alignas(4096) char data_file_buffers[data_file_count][DATA_BUFFER_BYTES];

// The data file that the last claim could not create.
int unclaimed_file = -1;
bool files_kept = false;

void set_data_buffer(int m)
{
    std::setvbuf(data_files[m], data_file_buffers[m], _IOFBF, sizeof data_file_buffers[m]);
}

// Removes the first count data files, which this run has just created.
void remove_created_files(int count)
{
    for (int m = 0; m < count; ++m) {
        platform_remove_data_file(data_file_names[m]);
    }
}

// The four data files of job_name, created empty and owned, then closed: 0, or the errno of
// the first that could not be created (nothing of this try is then left).
int create_data_files()
{
    name_data_files();
    for (int m = 0; m < data_file_count; ++m) {
        if (int error = create_claimed_file(data_file_names[m])) {
            remove_created_files(m);
            unclaimed_file = m;
            return error;
        }
    }
    return 0;
}

void give_back_data_files()
{
    remove_created_files(data_file_count);
    unclaimed_file = -1;
}
} // namespace

void generate_bit_patterns()
{
    bit_patterns[0] = 0;
    for (int n = 2; n <= 32; ++n) {
        bit_patterns[n - 1] = static_cast<std::int32_t>(std::pow(2.0, n - 2));
    }
    // Rounds of groups of P+1 neighbouring single bits, T apart; each pattern of a round
    // adds one more group to the previous one. Bit 31 is never reached.
    int next = 33;
    for (int round = 0;; ++round) {
        int limit = 33 - 2 * round;
        int width = round;
        int step = 2 + 2 * round;
        if (step >= 34) {
            break;
        }
        std::int32_t sum = 0;
        for (int m = 2; m < limit; m += step) {
            for (int bit = m; bit <= m + width; ++bit) {
                sum += bit_patterns[bit - 1];
            }
            bit_patterns[next - 1] = sum;
            ++next;
        }
    }
    // The complements of patterns 1 to 82.
    int generated = next - 1;
    for (int n = 1; n <= generated; ++n) {
        bit_patterns[generated + n - 1] = -(bit_patterns[n - 1] + 1);
    }
    bit_pattern_count = 2 * generated;
}

void print_pattern_table()
{
    std::printf(
        " Patterns Generated\n\n Number         Pattern        Or Number         Pattern        Or\n");
    for (int n = 1; n < bit_pattern_count; n += 2) {
        std::printf("%7d%16d%10x%7d%16d%10x\n", n, bit_patterns[n - 1],
                    static_cast<unsigned>(bit_patterns[n - 1]), n + 1, bit_patterns[n],
                    static_cast<unsigned>(bit_patterns[n]));
    }
}

void build_read_order()
{
    for (int k = 1; k <= 4; ++k) {
        order_rotation[k] = k;
    }
    for (int p = 1; p <= bit_pattern_count; ++p) {
        for (int i = 1; i <= 4; ++i) {
            candidate_files[i] = i - 1;
        }
        for (int k = 1; k <= 4; ++k) {
            int j = order_rotation[k];
            read_order[k][p] = candidate_files[j];
            // Keep the files not yet taken in positions k+1 to 4, in their order.
            for (int i = j - 1; i >= k; --i) {
                candidate_files[i + 1] = candidate_files[i];
            }
            order_rotation[k] = j < 4 ? j + 1 : k;
        }
    }
}

void fill_write_block(int file, int repeat, int pattern_no)
{
    write_block_buffer[0] = file;
    write_block_buffer[1] = repeat;
    write_block_buffer[2] = pattern_no;
    std::int32_t value = bit_patterns[pattern_no - 1];
    for (int w = 3; w < BLOCK_WORDS; ++w) {
        write_block_buffer[w] = value;
    }
}

void name_data_files()
{
    for (int m = 0; m < data_file_count; ++m) {
        std::snprintf(data_file_names[m], sizeof data_file_names[m], "%s.tm%d", job_name, m + 1);
    }
}

int claim_data_files()
{
    unclaimed_file = -1;
    int error = claim_free_job_name(blocks_job, create_data_files, give_back_data_files);
    if (error == 0) {
        return -1;
    }
    errno = error;
    // Every name of the day taken by a results file: file 1 is the first not claimed.
    return unclaimed_file >= 0 ? unclaimed_file : 0;
}

int open_data_files_for_writing()
{
    for (int m = 0; m < data_file_count; ++m) {
        // Removed or replaced since the claim: whatever lies there now is not this run's.
        data_files[m] = open_claimed_file(data_file_names[m]);
        if (data_files[m] == nullptr) {
            return m;
        }
        set_data_buffer(m);
    }
    return -1;
}

int open_data_files_for_reading()
{
    for (int m = 0; m < data_file_count; ++m) {
        data_files[m] = std::fopen(data_file_names[m], "rb");
        if (data_files[m] == nullptr) {
            return m;
        }
        set_data_buffer(m);
    }
    return -1;
}

void close_data_files()
{
    for (auto& file : data_files) {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }
}

namespace
{

// The same text on the screen and then in the results file.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    std::vprintf(format, args);
    std::vfprintf(results_file, format, again);
    va_end(again);
    va_end(args);
}

[[noreturn]] void stop_for_errors()
{
    report("\n    Too many errors - ending program\n\n");
    close_data_files();
    erase_dialogue();
    platform_close_results(results_file);
    std::printf("\n    End of program - results are in file %s\n", results_file_name);
    std::exit(0);
}

std::int32_t after_check(std::int32_t error_score)
{
    if (error_score > STOP_SCORE) {
        stop_for_errors();
    }
    return error_score;
}

// The file number word as reports show it (counted from 1); in 64 bits, so that any word
// read from the disk can be shown.
long long file_number_shown(std::int32_t word)
{
    return static_cast<long long>(word) + 1;
}

} // namespace

std::int32_t check_block(std::int32_t file, std::int32_t repeat, std::int32_t pattern_no, std::int32_t value,
                         std::int32_t error_score)
{
    const std::int32_t* block = read_block_buffer;
    unsigned hex_value = static_cast<unsigned>(value);
    bool block_reported = false;
    if (block[0] != file || block[1] != repeat || block[2] != pattern_no) {
        report("\n             File no   Part  Pattern\n");
        report(" Data read  %8lld%8d%8d\n", file_number_shown(block[0]), block[1], block[2]);
        report(" Should be  %8d%8d%8d\n", file + 1, repeat, pattern_no);
        report("\n %d words hex value %8x\n\n", PATTERN_WORDS, hex_value);
        error_score += 10;
        block_reported = true;
    }
    for (int w = 1; w <= PATTERN_WORDS; ++w) {
        if (block[w + 2] == value) {
            continue;
        }
        if (!block_reported) {
            report("\n             File no   Part  Pattern\n");
            report(" Data read  %8lld%8d%8d\n", file_number_shown(block[0]), block[1], block[2]);
            report("\n %4d words hex value %8x\n\n", PATTERN_WORDS, hex_value);
            error_score += 5;
            block_reported = true;
        }
        report("   word %4d was      %8x\n", w, static_cast<unsigned>(block[w + 2]));
        error_score += 1;
    }
    return after_check(error_score);
}

std::int32_t check_short_block(std::int32_t file, std::int32_t repeat, std::int32_t pattern_no,
                               std::int32_t value, std::size_t bytes_read, std::int32_t error_score)
{
    const std::int32_t* block = read_block_buffer;
    // Only whole words that were read are looked at; the rest of the buffer is stale.
    int words_read = static_cast<int>(bytes_read / 4);
    report("\n             File no   Part  Pattern\n");
    if (words_read >= 3) {
        report(" Data read  %8lld%8d%8d\n", file_number_shown(block[0]), block[1], block[2]);
    }
    report(" Should be  %8d%8d%8d\n", file + 1, repeat, pattern_no);
    report("\n %d words hex value %8x\n\n", PATTERN_WORDS, static_cast<unsigned>(value));
    error_score += 10;
    for (int w = 1; w <= PATTERN_WORDS; ++w) {
        if (w + 2 >= words_read) {
            error_score += 1; // not read
        } else if (block[w + 2] != value) {
            report("   word %4d was      %8x\n", w, static_cast<unsigned>(block[w + 2]));
            error_score += 1;
        }
    }
    report("   block short - %zu of %d bytes read\n", bytes_read, BLOCK_BYTES);
    return after_check(error_score);
}

void keep_damaged_files()
{
    if (files_kept) {
        return;
    }
    files_kept = true;
    for (const auto& name : data_file_names) {
        platform_keep_data_file(name);
    }
    std::printf("    Data files kept: errors found\n");
}

void erase_dialogue()
{
    // The files stay or go as the answer says, whatever happens to the run from here.
    for (const auto& name : data_file_names) {
        platform_keep_data_file(name);
    }
    bool erase = false;
    for (;;) {
        std::printf("    Erase files y or n ? ");
        // A longer word is one answer, not several: what does not fit is dropped.
        int got = platform_scan("%79s%*[^ \t\n\v\f\r]", erase_answer);
        std::printf("\n");
        if (got != 1) {
            break; // no more input: keep the files rather than ask for ever
        }
        if (std::strlen(erase_answer) == 1 && std::strchr("yYnN", erase_answer[0]) != nullptr) {
            erase = erase_answer[0] == 'y' || erase_answer[0] == 'Y';
            break;
        }
    }
    for (const auto& name : data_file_names) {
        if (erase) {
            platform_remove_data_file(name);
        } else {
            platform_release_data_file(name);
        }
    }
    report(erase ? "\n    Files erased \n" : "\n    Files not erased \n");
}

std::int32_t write_repeats_for(float total_megabytes)
{
    // Single-precision factors, products in double; 0.0030487804f lies just below 1/328.
    double repeats = static_cast<double>(total_megabytes) * static_cast<double>(1000.0f) *
                     static_cast<double>(0.25f) * static_cast<double>(0.0030487804f);
    if (!(repeats >= 1.0)) {
        return 1;
    }
    if (repeats >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(repeats);
}

float raise_size_answer(float total_megabytes)
{
    return static_cast<double>(total_megabytes) < 1.33 ? 1.33f : total_megabytes;
}

std::int64_t file_bytes_for(std::int32_t write_repeats)
{
    return static_cast<std::int64_t>(write_repeats) * 164 * BLOCK_BYTES;
}

std::int64_t disk_bytes_for(std::int32_t write_repeats)
{
    return data_file_count * file_bytes_for(write_repeats) + BLOCK_BYTES;
}

bool read_megabytes(const char* text, float* value)
{
    char* end = nullptr;
    float read = std::strtof(text, &end);
    if (end == text || std::isnan(read)) {
        return false;
    }
    *value = read;
    return true;
}

count_text read_count(const char* text, std::int32_t* value)
{
    char* end = nullptr;
    long long read = std::strtoll(text, &end, 10);
    if (end == text) {
        return count_text::not_a_number;
    }
    if (read > std::numeric_limits<std::int32_t>::max()) {
        return count_text::too_large;
    }
    if (read < std::numeric_limits<std::int32_t>::min()) {
        read = std::numeric_limits<std::int32_t>::min();
    }
    *value = static_cast<std::int32_t>(read);
    return count_text::number;
}

double per_second(double amount, double seconds)
{
    return amount / (seconds > 0.0 ? seconds : 0.01);
}
