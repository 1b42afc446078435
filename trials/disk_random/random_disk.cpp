// Random disk transaction test: command line, generator, records, random reads and load.
#include "random_disk.h"

#include "platform/console.h"
#include "platform/positioned_read.h"
#include "platform/process.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Turns the command line into global settings and supplies the steps that the write and read runs
// are built from. read_command_line must run first, and build_record_pattern before any record is
// written. write_records then fills the file through build_record, while random_read fetches
// pieces of it into the same record_buffer. One generator feeds the record choice, the think time
// and the load factor, so the order of draws decides the whole sequence that follows from a seed.
// All state is global or file-local and unguarded, for a single thread.
int command_form;
bool seed_with_time;
bool variable_load;
char data_file_name[NAME_ROOM];
char log_file_name[NAME_ROOM];
char second_log_file_name[NAME_ROOM];
int results_file_count;
std::FILE* results_file;
std::FILE* second_results_file;

int file_megabytes;
int reading_seconds;
int user_number;
int transaction_count;
int ios_per_transaction;
int think_time;
int extra_memory_kb;
int cpu_load_factor;
// Null unless extra memory was asked for; run_transactions tests the pointer, not the size, before
// writing to it.
std::uint32_t* extra_memory;

char record_pattern[RECORD_ROOM];
// Page-aligned: the kernel copies each random read into it.
alignas(4096) char record_buffer[RECORD_ROOM];
// Both the number of records to write and the upper bound of the random draws; a read run derives
// it from the file length instead.
long long record_count;
int time_seed;
std::int32_t cpu_array_a[CPU_ARRAY_SIZE];
std::int32_t cpu_array_b[CPU_ARRAY_SIZE];
std::uint32_t work_check;
double load_total;

namespace
{

std::uint32_t random_next_state = 1;
// Start values that put the first flush on call 40: 14 + 40 = 54 is the first count above 53.
int flush_counter = 14;
int flush_limit = 53;

// "%d": leading blanks, a sign and digits; a value past the int range is held at its end.
// Text that is not a number leaves value unchanged.
void read_number(const char* text, int* value)
{
    char* end = nullptr;
    long long number = std::strtoll(text, &end, 10);
    // When no digits were found, end still equals text, so the caller's preset value survives;
    // "12abc" gives 12.
    if (end != text) {
        *value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    }
}

// "%s": the first word of text. False when there is no word (an empty or blank argument names
// nothing) or when the word does not fit the field (a name cut short would name another file).
bool read_word(const char* text, char* field)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    std::size_t length = std::strcspn(text, " \t\n\v\f\r");
    // A length of 79 is the longest accepted, leaving one byte for the terminator. The field is
    // untouched on refusal.
    if (length == 0 || length >= NAME_ROOM) {
        return false;
    }
    std::memcpy(field, text, length);
    field[length] = '\0';
    return true;
}

} // namespace

command_line read_command_line(int argc, char* argv[])
{
    // Every setting is cleared first, so a repeated call inherits nothing, and optional arguments
    // left out read as 0.
    command_form = NO_FORM;
    seed_with_time = false;
    variable_load = false;
    data_file_name[0] = '\0';
    log_file_name[0] = '\0';
    second_log_file_name[0] = '\0';
    results_file_count = 1;
    file_megabytes = reading_seconds = 0;
    user_number = transaction_count = ios_per_transaction = think_time = 0;
    extra_memory_kb = cpu_load_factor = 0;

    if (argc < 2) {
        return command_line::usage;
    }
    // Only the first character counts, and only in upper case.
    static const struct {
        char letter;
        int form;
        bool seed_with_time, variable_load;
    } forms[] = {
        {'W', WRITE_FORM, false, false}, {'R', READ_FORM, false, false}, {'X', READ_FORM, true, false},
        {'Y', READ_FORM, false, true},   {'Z', READ_FORM, true, true},   {'E', ERASE_FORM, false, false},
    };
    for (const auto& f : forms) {
        if (argv[1][0] == f.letter) {
            command_form = f.form;
            seed_with_time = f.seed_with_time;
            variable_load = f.variable_load;
        }
    }
    if (command_form == NO_FORM) {
        return command_line::usage;
    }
    if (argc < 3 || !read_word(argv[2], data_file_name)) {
        return command_line::usage;
    }
    // Erasing needs only the file name, so it leaves before the log file and the numbers are
    // demanded.
    if (command_form == ERASE_FORM) {
        return command_line::erase;
    }
    if (argc < 6) {
        return command_line::usage;
    }
    // Text that is not a number leaves these at 0, which the minimums below then raise: a size of
    // "abc" becomes 1 Mbyte.
    int third = 0;
    int fourth = 0;
    read_number(argv[3], &third);
    read_number(argv[4], &fourth);
    if (!read_word(argv[5], log_file_name)) {
        return command_line::usage;
    }
    if (std::strcmp(log_file_name, "2logs") == 0) {
        std::strcpy(log_file_name, "Multi1.txt");
        std::strcpy(second_log_file_name, "Multi2.txt");
        results_file_count = 2;
    }
    if (command_form == WRITE_FORM) {
        file_megabytes = third < 1 ? 1 : third;
        // The reading time is shared by three timed runs, each at least 5 seconds: 60 gives 20 a
        // run, while 10 gives 3 and is raised to 5.
        reading_seconds = fourth / 3 < 5 ? 5 : fourth / 3;
        return command_line::run;
    }
    user_number = third;
    transaction_count = fourth < 1 ? 1 : fourth;
    if (argc < 8) {
        return command_line::usage;
    }
    read_number(argv[6], &ios_per_transaction);
    read_number(argv[7], &think_time);
    ios_per_transaction = ios_per_transaction < 1 ? 1 : ios_per_transaction;
    think_time = think_time < 0 ? 0 : think_time;
    // Giving this argument at all requests memory, since 0 is raised to 1 Kbyte; only leaving it
    // out keeps 0, which means none.
    if (argc > 8) {
        read_number(argv[8], &extra_memory_kb);
        extra_memory_kb = extra_memory_kb < 1 ? 1 : extra_memory_kb;
    }
    if (argc > 9) {
        read_number(argv[9], &cpu_load_factor);
        cpu_load_factor = cpu_load_factor < 0 ? 0 : cpu_load_factor;
    }
    return command_line::run;
}

void print_usage()
{
    std::printf(" The program requires run time parameters with one of the following formats\n\n");
    std::printf("                Woblxx Write DF MB RS LF\n");
    std::printf("                Woblxx Read  DF UN NT LF IO TT [KM CP]\n");
    std::printf("                Woblxx Erase DF\n\n");
    std::printf(" Woblxx - the EXE file name     DF - data file name    MB - file size Mbytes \n");
    std::printf(" RS     - reading seconds       LF - log file name     UN - user number\n");
    std::printf(" NT     - no. of transactions   IO - I/Os/transaction  TT - think time\n");
    std::printf(" KM     - extra KB of memory    CP - CPU load factor\n\n");
    std::printf(" Write writes a file of size MB and reads it randomly for at least 15 seconds\n");
    std::printf(" Read executes NT transactions of IO disk I/Os with average of TT seconds\n");
    std::printf("      between transactions. UN is unique user number for multitasking tests\n");
    std::printf("      Extra memory to allocate and CPU load factors are optional\n");
    std::printf(" Erase erases the data file\n");
    std::printf("\n Press any key to end\n");
    platform_read_key();
    std::exit(0);
}

const char* const FAILURE_PAUSE = "\n    End of program\n\n    Press any key to end\n";

void random_seed(std::uint32_t seed)
{
    random_next_state = seed;
}

int random_next()
{
    // Unsigned arithmetic makes the overflow a defined wrap modulo 2^32. From seed 1 the state
    // becomes 1103527590 and the value returned is 16838.
    random_next_state = random_next_state * 1103515245u + 12345u;
    return static_cast<int>((random_next_state >> 16) & 0x7FFF);
}

int time_seed_of(double t)
{
    // Drops the multiples of 10000 and then the fraction: 1234567.9 loses 1230000 and gives 4567.
    return static_cast<int>(t - 10000 * std::trunc(t * 0.0001));
}

void build_record_pattern()
{
    // The copy starts the text afresh, so a second call does not append to the first. 18
    // characters plus 254 times 16 make 4082.
    std::strcpy(record_pattern, " Random disk test ");
    for (int i = 0; i < 254; ++i) {
        std::strcat(record_pattern, " - This is data ");
    }
}

void build_record(long long j)
{
    // At most 20 digits and sign, then the 4082 characters of the pattern: room is left.
    int digits = std::snprintf(record_buffer, 24, "%lld", j);
    // The extra byte copies the terminator that fputs needs. Records are not padded to 4096:
    // record 7 is 4083 characters long, so in the file they lie closer together than the random
    // read offsets.
    std::memcpy(record_buffer + digits, record_pattern, std::strlen(record_pattern) + 1);
}

int write_records(std::FILE* file)
{
    int error = 0;
    for (long long j = 1; j <= record_count && error == 0; ++j) {
        build_record(j);
        // Cleared so that a stale value is not taken for this failure; EIO stands in when the
        // library sets no reason.
        errno = 0;
        if (std::fputs(record_buffer, file) == EOF) {
            error = errno != 0 ? errno : EIO;
        }
    }
    errno = 0;
    // Closing writes out what is still buffered, so a full disk may show only here. The file is
    // closed even after a failed write, and the earlier error is the one kept.
    if (std::fclose(file) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    return error;
}

long long record_number_of(int r, long long records)
{
    return static_cast<long long>(r * (1.0 / 32767) * static_cast<double>(records));
}

long long random_read(int data_file, long long records)
{
    long long k = record_number_of(random_next(), records);
    // One byte less than the buffer is requested, to leave room for the terminator set below.
    long count = platform_read_at(data_file, record_buffer, RECORD_ROOM - 1, k * RECORD_ROOM);
    // At or past the end nothing is read, and it still counts as a read. A short count from a
    // regular file is its end, where a line read would stop too.
    std::size_t length = count > 0 ? static_cast<std::size_t>(count) : 0;
    // The search covers only the bytes just read; beyond them the buffer still holds older data.
    if (const void* line_end = std::memchr(record_buffer, '\n', length)) {
        length = static_cast<std::size_t>(static_cast<const char*>(line_end) - record_buffer) + 1;
    }
    record_buffer[length] = '\0';
    return k;
}

int megabytes_of_length(long long length)
{
    double megabytes = length * (1.0 / 1048576) + 0.5;
    // The limit is tested before the cast, because converting a double outside the int range is
    // undefined. 1572864 bytes is 1.5 Mbytes and gives 2.
    return megabytes >= INT_MAX ? INT_MAX : static_cast<int>(megabytes);
}

long long think_seconds_of(int r, int think_seconds)
{
    // Doubling makes the requested time the average: with 5 seconds, r = 16384 gives 5 and r =
    // 32767 gives 10.
    return static_cast<long long>(r * (1.0 / 32767) * think_seconds * 2.0 + 0.5);
}

double load_factor_of(int r)
{
    // The small addend keeps the logarithm finite at r = 0, where the result is about 11.5. At r =
    // 32767 it is a hair below zero.
    return -std::log(r * (1.0 / 32767) + 0.00001);
}

long long reads_of(double load_factor, int ios)
{
    // One read is fixed and the load scales the rest, with 0.5 for rounding: 10 reads at load 2.5
    // give 22.5 + 1.5 = 24, and at load 0 still 1.
    return static_cast<long long>(load_factor * (ios - 1) + 1.5);
}

long long cpu_loops_of(double load_factor)
{
    // A load of 1 gives 4800, the count run_transactions uses when the load is not variable.
    return static_cast<long long>(load_factor * 4800 + 0.5);
}

void spend_processor_time(long long loops)
{
    // Starts the sum again on each call, so write_extra_memory has to come afterwards for its
    // addition to survive. The two arrays are filled alike, which leaves the sum at 0.
    work_check = 0;
    for (long long n = 0; n < loops; ++n) {
        for (int i = 0; i < CPU_ARRAY_SIZE; ++i) {
            work_check += static_cast<std::uint32_t>(cpu_array_a[i] - cpu_array_b[i]);
        }
    }
}

void write_extra_memory()
{
    // A Kbyte is 256 words of 4 bytes. At least 1 Kbyte must be allocated, or words - 1 below
    // would wrap around.
    std::size_t words = static_cast<std::size_t>(extra_memory_kb) * 256;
    for (std::size_t i = 0; i < words; ++i) {
        extra_memory[i] = static_cast<std::uint32_t>(i);
    }
    // Reading back the last word ties the writes to the check value that main prints; 1 Kbyte adds
    // 255.
    work_check += extra_memory[words - 1];
}

bool transaction_logged()
{
    ++flush_counter;
    if (flush_counter > flush_limit) {
        flush_counter = 0;
        // From a count of 0, a limit of 39 is first exceeded on the 40th call, which keeps the
        // interval at 40.
        flush_limit = 39;
        return true;
    }
    return false;
}

void reset_flush_rule()
{
    // These must match the initial values above, so that the next flush again falls on the 40th
    // call.
    flush_counter = 14;
    flush_limit = 53;
}
