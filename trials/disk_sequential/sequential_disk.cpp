// Sequential disk test: arguments, data path, block buffers, the write and the read passes.
#include "sequential_disk.h"

#include "data_run.h"
#include "job_id.h"
#include "platform/console.h"
#include "platform/data_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

int run_mode;
int write_repeats;
std::int64_t file_bytes;
int read_passes;
char data_path[NAME_ROOM];
bool data_path_fits;
char server_name[NAME_ROOM];
char client_name[NAME_ROOM];
// Page-aligned: the kernel copies blocks in and out faster than at an odd offset in a line.
alignas(4096) std::int32_t write_buffer[BLOCK_WORDS];
alignas(4096) std::int32_t read_buffer[BLOCK_WORDS];
std::int64_t blocks_read;

// job_name and ".tmp" after the prefix.
constexpr std::size_t JOB_FILE_LENGTH = 12;

bool read_number(const char* text, int* value)
{
    char* end = nullptr;
    errno = 0;
    long number = std::strtol(text, &end, 10);
    if (end == text) {
        return false;
    }
    if (number > INT_MAX) {
        number = INT_MAX;
    } else if (number < INT_MIN) {
        number = INT_MIN;
    }
    *value = static_cast<int>(number);
    return true;
}

// The first word of text, as "%s" reads it, cut to room - 1 bytes on a whole character;
// false when it did not fit. No word leaves the field as it was.
static bool read_word(const char* text, char* field, std::size_t room)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    std::size_t length = std::strcspn(text, " \t\n\v\f\r");
    if (length == 0) {
        return true;
    }
    bool fits = length < room;
    if (!fits) {
        length = utf8_cut_length(text, room - 1);
    }
    std::memcpy(field, text, length);
    field[length] = '\0';
    return fits;
}

void read_sequential_arguments(int argc, char* argv[])
{
    run_mode = 1;
    write_repeats = 0;
    read_passes = 0;
    data_path[0] = '\0';
    data_path_fits = true;
    std::strcpy(server_name, " ");
    client_name[0] = '\0';

    if (argc > 1) {
        int value = 0;
        if (!read_number(argv[1], &value) || value == 0) {
            run_mode = 2;
            std::strcpy(data_path, "Not defined");
            write_repeats = 1;
        } else {
            write_repeats = value < 1 ? 1 : value;
        }
    }
    if (argc > 2) {
        int value = 0;
        read_number(argv[2], &value);
        read_passes = value < 1 ? 1 : value;
    }
    if (argc > 4) {
        // Run mode 1 keeps room for the job name and extension after the prefix.
        std::size_t room = run_mode == 1 ? NAME_ROOM - JOB_FILE_LENGTH : NAME_ROOM;
        data_path_fits = read_word(argv[4], data_path, room);
    }
}

// The length of the prefix in data_path, and whether the run's data file was made.
static std::size_t data_prefix_length;
static bool data_file_claimed;

// data_path for the current job_name.
static void name_data_file()
{
    std::snprintf(data_path + data_prefix_length, sizeof data_path - data_prefix_length, "%s.tmp", job_name);
}

// The data file of job_name, created exclusively and closed again, still the run's own.
static int make_data_file()
{
    name_data_file();
    // A path cut short would name another file; such a run cannot create its file.
    if (!data_path_fits) {
        return ENAMETOOLONG;
    }
    return create_claimed_file(data_path);
}

static void give_back_data_file()
{
    platform_remove_data_file(data_path);
}

int claim_job_name()
{
    if (run_mode == 2) {
        claim_free_results_name(sequential_job);
        return 0;
    }
    data_prefix_length = std::strlen(data_path);
    int error = claim_free_job_name(sequential_job, make_data_file, give_back_data_file);
    data_file_claimed = error == 0;
    if (!data_file_claimed) {
        // Still a name of its own by its results file, so that its failure record does not
        // land in another run's file.
        claim_free_results_name(sequential_job);
        name_data_file();
    }
    return error;
}

std::FILE* open_claimed_data_file()
{
    if (!data_file_claimed) {
        return nullptr;
    }
    std::FILE* file = open_claimed_file(data_path);
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

void remove_data_file()
{
    platform_remove_data_file(data_path);
}

void fill_write_buffer()
{
    for (int i = 0; i < BLOCK_WORDS; ++i) {
        write_buffer[i] = i + 1;
    }
    write_buffer[0] = write_repeats;
}

std::FILE* open_data_file()
{
    if (!data_path_fits) {
        return nullptr;
    }
    std::FILE* file = std::fopen(data_path, "rb");
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

int write_data_file(std::FILE* file)
{
    int error = 0;
    std::int64_t blocks = static_cast<std::int64_t>(write_repeats) * BLOCKS_PER_MEGABYTE;
    for (std::int64_t b = 0; b < blocks; ++b) {
        errno = 0;
        if (std::fwrite(write_buffer, BLOCK_BYTES, 1, file) != 1) {
            error = errno != 0 ? errno : EIO;
            break;
        }
    }
    errno = 0;
    if (std::fclose(file) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    return error;
}

std::size_t read_block(std::FILE* file)
{
    return std::fread(read_buffer, 1, BLOCK_BYTES, file);
}

// A read that delivered less than asked: the reason when it failed, 0 at the end of the file.
static int read_error(std::FILE* file, int error)
{
    return std::ferror(file) ? (error != 0 ? error : EIO) : 0;
}

read_fault read_checked_pass(std::FILE* file)
{
    read_fault fault;
    std::int64_t blocks = static_cast<std::int64_t>(write_repeats) * BLOCKS_PER_MEGABYTE;
    for (std::int64_t b = 0; b < blocks; ++b) {
        errno = 0;
        std::size_t bytes = read_block(file);
        if (bytes < BLOCK_BYTES) {
            fault.error = read_error(file, errno);
            fault.short_block = b + 1;
            fault.short_bytes = bytes;
            return fault;
        }
        if (read_buffer[BLOCK_WORDS - 1] != BLOCK_WORDS) {
            std::printf("    %d wrong result \n", read_buffer[BLOCK_WORDS - 1]);
        }
    }
    return fault;
}

read_fault read_counting_pass(std::FILE* file)
{
    read_fault fault;
    blocks_read = 0;
    for (;;) {
        errno = 0;
        std::size_t bytes = read_block(file);
        if (bytes > 0) {
            ++blocks_read;
        }
        if (bytes < BLOCK_BYTES) {
            fault.error = read_error(file, errno);
            return fault;
        }
    }
}

void describe_read_fault(const read_fault& fault, char* text, std::size_t room)
{
    if (fault.error != 0) {
        std::snprintf(text, room, "%s", std::strerror(fault.error));
    } else {
        std::snprintf(text, room, "block %lld of %lld is short (%zu bytes)",
                      static_cast<long long>(fault.short_block),
                      static_cast<long long>(write_repeats) * BLOCKS_PER_MEGABYTE, fault.short_bytes);
    }
}

double rate_seconds(double seconds)
{
    return seconds > 0.0 ? seconds : 0.01;
}
