// Sequential disk test: run settings, the 64 KiB block buffers and the write and read work.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int BLOCK_WORDS = 16384;           // 32-bit words in a 64 KiB block
constexpr int BLOCK_BYTES = BLOCK_WORDS * 4; // 65,536
constexpr int BLOCKS_PER_MEGABYTE = 16;
constexpr int NAME_ROOM = 80; // text fields: at most 79 characters

extern int run_mode;            // 1 write, read back, remove; 2 read an existing file
extern int write_repeats;       // mebibytes of the data file
extern std::int64_t file_bytes; // write_repeats * 1,048,576
extern int read_passes;
extern char data_path[NAME_ROOM]; // run mode 1: prefix, job_name, ".tmp"; run mode 2: the file
extern bool data_path_fits;       // false when the argument did not fit data_path
extern char server_name[NAME_ROOM];
extern char client_name[NAME_ROOM];
extern std::int32_t write_buffer[BLOCK_WORDS];
extern std::int32_t read_buffer[BLOCK_WORDS];
extern std::int64_t blocks_read; // blocks of a pass of run mode 2

// Reads "%d" from text: true and the value (held to the int range) when it starts with a number.
bool read_number(const char* text, int* value);

// The settings at start and the first, second and fourth arguments (the suffix is the
// caller's, through build_job_names). A first argument of 0 or not a number selects run mode 2.
void read_sequential_arguments(int argc, char* argv[]);

// At the start, the first free job name from the current one on (data_run.h). Run mode 1:
// claimed by the data file data_path = prefix (the fourth argument, or nothing), job_name and
// ".tmp", created exclusively, and by the results file. The data file is closed again but
// stays the run's own. 0, or the errno of a data file that cannot be made (ENAMETOOLONG,
// without touching the disk, when the path did not fit); the job name is then claimed by
// the results file alone, and data_path names the file that the write will fail to open.
// Run mode 2: claimed by the results file alone.
int claim_job_name();

// Opens the claimed data file for writing, unbuffered (one write request per block), when it
// is still the very file claimed. Null when nothing was claimed or it cannot be opened.
std::FILE* open_claimed_data_file();

// Removes the run's data file, if data_path still leads to it.
void remove_data_file();

// Every word its number plus one, then word 0 the size in mebibytes.
void fill_write_buffer();

// Opens data_path for a read pass, unbuffered: one read request per block. Null when it
// cannot be opened or the path did not fit.
std::FILE* open_data_file();

// Writes the data file, one request per 64 KiB block, and closes it. 0, or the reason
// (errno) of the first write or of the close that failed.
int write_data_file(std::FILE* file);

// One read request of a block into read_buffer; the bytes delivered.
std::size_t read_block(std::FILE* file);

// What stopped a read pass: a read that failed, or (run mode 1) a block cut short.
struct read_fault {
    int error = 0;                // errno of a failed read, or 0
    std::int64_t short_block = 0; // the block (from 1) that delivered less than 64 KiB, or 0
    std::size_t short_bytes = 0;  // what that block delivered
    bool any() const { return error != 0 || short_block != 0; }
};

// A read pass of run mode 1: every block's last word is checked; wrong ones are printed. The
// pass stops at the first block that fails or is short (a file cut since the write).
read_fault read_checked_pass(std::FILE* file);

// A read pass of run mode 2: blocks_read counts the reads that deliver data up to the end;
// it stops at a read that fails.
read_fault read_counting_pass(std::FILE* file);

// The reason of a fault, for the line "Cannot read data file NAME: REASON".
void describe_read_fault(const read_fault& fault, char* text, std::size_t room);

// The seconds that a rate divides by: a span shorter than one clock tick (0.00) counts as
// one tick, as in the other disk tests, so no rate is printed as inf or nan.
double rate_seconds(double seconds);
