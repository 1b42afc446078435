// Sequential disk test: arguments, data path, block buffers, the write and the read passes.
#include "sequential_disk.h"

#include "job_id.h"
#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/process.h"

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
std::int32_t write_buffer[BLOCK_WORDS];
std::int32_t read_buffer[BLOCK_WORDS];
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

// The first word of text, as "%s" reads it, cut to room - 1 characters; false when it did not
// fit. No word leaves the field as it was.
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
        length = room - 1;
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

void append_job_name_to_data_path()
{
    std::size_t used = std::strlen(data_path);
    std::snprintf(data_path + used, sizeof data_path - used, "%s.tmp", job_name);
}

void fill_write_buffer()
{
    for (int i = 0; i < BLOCK_WORDS; ++i) {
        write_buffer[i] = i + 1;
    }
    write_buffer[0] = write_repeats;
}

std::FILE* open_data_file(const char* mode)
{
    // A path cut short would name another file; such a run cannot open its file.
    if (!data_path_fits) {
        return nullptr;
    }
    std::FILE* file = std::fopen(data_path, mode);
    if (file != nullptr && mode[0] == 'w') {
        platform_own_data_file(data_path);
    }
    return file;
}

bool write_data_file(std::FILE* file)
{
    bool written = true;
    std::int64_t blocks = static_cast<std::int64_t>(write_repeats) * BLOCKS_PER_MEGABYTE;
    for (std::int64_t b = 0; b < blocks && written; ++b) {
        written = std::fwrite(write_buffer, BLOCK_BYTES, 1, file) == 1;
    }
    return std::fclose(file) == 0 && written;
}

std::size_t read_block(std::FILE* file)
{
    return std::fread(read_buffer, 1, BLOCK_BYTES, file);
}

void read_checked_pass(std::FILE* file)
{
    std::int64_t blocks = static_cast<std::int64_t>(write_repeats) * BLOCKS_PER_MEGABYTE;
    for (std::int64_t b = 0; b < blocks; ++b) {
        // A block that is not delivered (a file shortened since the write) reads as 0.
        read_buffer[BLOCK_WORDS - 1] = 0;
        read_block(file);
        if (read_buffer[BLOCK_WORDS - 1] != BLOCK_WORDS) {
            std::printf("    %d wrong result \n", read_buffer[BLOCK_WORDS - 1]);
        }
    }
}

void read_counting_pass(std::FILE* file)
{
    blocks_read = 0;
    while (read_block(file) > 0) {
        ++blocks_read;
        if (std::feof(file)) {
            break;
        }
    }
}

void end_after_failure()
{
    std::printf("\n    End of program\n");
    std::printf("\n    Press any key to end\n");
    platform_read_key();
    platform_end_failed_run();
}
