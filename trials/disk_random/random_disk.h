// Random disk transaction test: command line, generator, records, random reads, transaction
// load and the log flushing rule.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int NAME_ROOM = 80;     // text fields: at most 79 characters
constexpr int RECORD_ROOM = 4096; // record_buffer, and the spacing of the random reads
constexpr int CPU_ARRAY_SIZE = 1000;

enum { NO_FORM = 0, WRITE_FORM = 1, READ_FORM = 2, ERASE_FORM = 3 };

// What the command line asks for.
enum class command_line { usage, erase, run };

extern int command_form;
extern bool seed_with_time; // X and Z: the start time modulo 10000 joins the seed
extern bool variable_load;  // Y and Z: a random load factor scales reads and processor load
extern char data_file_name[NAME_ROOM];
// The LF log file ("Multi1.txt" in the "2logs" mode). trials/common's results_file_name is
// the job-named results file of the other tests, hence the name.
extern char log_file_name[NAME_ROOM];
extern char second_log_file_name[NAME_ROOM]; // "Multi2.txt" in the "2logs" mode, else empty
extern int results_file_count;
extern std::FILE* results_file;
extern std::FILE* second_results_file;

extern int file_megabytes;
extern int reading_seconds;
extern int user_number;
extern int transaction_count;
extern int ios_per_transaction;
extern int think_time;
extern int extra_memory_kb;
extern int cpu_load_factor;
extern std::uint32_t* extra_memory;

extern char record_pattern[RECORD_ROOM];
extern char record_buffer[RECORD_ROOM];
extern long long record_count;
extern int time_seed;
extern std::int32_t cpu_array_a[CPU_ARRAY_SIZE];
extern std::int32_t cpu_array_b[CPU_ARRAY_SIZE];
extern std::uint32_t work_check; // wraps modulo 2^32
extern double load_total;

// Reads the command line into the settings above; usage when it does not fit. Extra memory is
// not allocated here (extra_memory_kb > 0 says it is wanted).
command_line read_command_line(int argc, char* argv[]);

// The fourteen lines of the usage text, one key, status 0.
[[noreturn]] void print_usage();

// "End of program" and the key request: how every failure of the run ends, before one key.
extern const char* const FAILURE_PAUSE;

// The generator: next = next * 1103515245 + 12345 modulo 2^32, values bits 16 to 30 of next,
// 0 to 32767. It starts from seed 1.
void random_seed(std::uint32_t seed);
int random_next();

// The calendar seconds modulo 10000, in double precision as the seed rule is written.
int time_seed_of(double t);

// Record j: the decimal digits of j, then record_pattern, into record_buffer.
void build_record_pattern();
void build_record(long long j);

// Writes records 1 to record_count as one text line and closes the file: 0, or the reason
// (errno) of the first write or of the close that failed.
int write_records(std::FILE* file);

// The record number for the draw r: 0 to records, records only for r = 32767.
long long record_number_of(int r, long long records);

// Reads from a random multiple of 4096 bytes, 0 to records * 4096, into record_buffer what a
// line read with a limit of 4096 would give there: up to 4095 characters, up to and including
// the first line end, none at or past the end of the file. One positioned read of 4095 bytes,
// no seek. The record number read is returned (for tests; the program ignores it).
long long random_read(int data_file, long long records);

// The data file's megabytes from its length in bytes, rounded, held at the int range.
int megabytes_of_length(long long length);

// The think time for the draw r: 0 to twice think_seconds, rounded.
long long think_seconds_of(int r, int think_seconds);
// -ln(r / 32767 + 0.00001): about 1 on average.
double load_factor_of(int r);

// With a variable load: the reads and the processor loops of a transaction.
long long reads_of(double load_factor, int ios);
long long cpu_loops_of(double load_factor);

// The processor load and the memory writes of one transaction.
void spend_processor_time(long long loops);
void write_extra_memory();

// Counts a logged transaction; true when the logs are to be flushed now (after transaction 40
// and every 40 after it).
bool transaction_logged();
void reset_flush_rule();
