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

// Run mode 1: data_path = prefix (the fourth argument, or nothing), job_name and ".tmp".
void append_job_name_to_data_path();

// Every word its number plus one, then word 0 the size in mebibytes.
void fill_write_buffer();

// Opens data_path, or gives null without touching the disk when the path did not fit.
std::FILE* open_data_file(const char* mode);

// Writes the data file: one request per 64 KiB block. False when a block or the close failed.
bool write_data_file(std::FILE* file);

// One read request of a block into read_buffer; the bytes delivered.
std::size_t read_block(std::FILE* file);

// A read pass of run mode 1: every block's last word is checked; wrong ones are printed.
void read_checked_pass(std::FILE* file);

// A read pass of run mode 2: blocks_read counts the reads that deliver data up to the end.
void read_counting_pass(std::FILE* file);

// "End of program" and the key request, one key, status 0.
[[noreturn]] void end_after_failure();
