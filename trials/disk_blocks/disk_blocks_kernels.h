// wyvernock: the 164 bit patterns, the rotating order in which the four data files are read,
// the block layout, the block check with its error score, and the erase dialogue.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "data blocks are written as images of little-endian 32-bit words");

constexpr int BLOCK_WORDS = 512; // 2048 bytes
constexpr int BLOCK_BYTES = BLOCK_WORDS * 4;
constexpr int PATTERN_WORDS = BLOCK_WORDS - 3; // 509 copies of the pattern after the header
constexpr int data_file_count = 4;
constexpr int PATTERN_ROOM = 400;
constexpr int STOP_SCORE = 609; // a score above this ends the run

extern std::int32_t bit_patterns[PATTERN_ROOM]; // pattern n at position n-1
extern int bit_pattern_count;
extern int read_order[5][PATTERN_ROOM]; // [slot 1-4][pattern 1-164] -> file 0-3
extern int order_rotation[5];
extern int candidate_files[5];

extern std::int32_t write_block_buffer[BLOCK_WORDS];
extern std::int32_t read_block_buffer[BLOCK_WORDS];

extern std::FILE* results_file;
extern std::FILE* data_files[data_file_count];    // the open write or read streams
extern char data_file_names[data_file_count][24]; // job_name and ".tm1" to ".tm4"
extern char erase_answer[80];

// Every data stream moves two whole blocks per system call, whatever the file system's
// preferred size: no block is split between calls.
constexpr int DATA_BUFFER_BYTES = 2 * BLOCK_BYTES;

void generate_bit_patterns();
void print_pattern_table();
void build_read_order();

// Fills write_block_buffer: file number, write repeat, pattern number and 509 copies of it.
void fill_write_block(int file, int repeat, int pattern_no);

// Names the four data files after job_name.
void name_data_files();

// Claims the run's job name at start: creates the four data files of job_name, each only if
// no file of its name exists, and owns them, then the empty results file. Where a data or
// results name is taken (by a run started in the same second, or files kept by an earlier
// one), what this call created is removed and the names of the next second are tried;
// another run's files are never opened. The files are left closed until the writing opens
// them. Returns -1 when the name is claimed, else the number (0-3) of the data file that
// could not be created, with errno telling why.
int claim_data_files();

// Opens the four claimed data files for binary writing, emptied, in data_files; a name that
// no longer leads to the file the claim created is not opened (nor emptied). -1, or the
// number of the file that could not be opened, with errno telling why.
int open_data_files_for_writing();

// Opens the four data files for binary reading; -1, or the number of the one that could not
// be opened.
int open_data_files_for_reading();

// Reads one block from stream (data file file_number) into read_block_buffer, one read of
// 2048 bytes; returns the bytes read, fewer at the end of the file or on a read error. The
// rest of the buffer keeps what it held. In its own object file, so that a test build can
// link a version that damages chosen words or cuts a file short.
std::size_t read_block(std::FILE* stream, int file_number);

// Checks read_block_buffer against the block expected at (file, repeat, pattern_no) holding
// value; reports mismatches on the screen and in results_file and returns the new score.
// Ends the run (status 0) when the new score is above 609.
std::int32_t check_block(std::int32_t file, std::int32_t repeat, std::int32_t pattern_no, std::int32_t value,
                         std::int32_t error_score);

// The same for a block of which only bytes_read bytes (fewer than 2048) could be read: the
// words that were read are checked, the block is reported as short, and it costs 10 like a
// misplaced block plus 1 for each pattern word that is wrong or was not read.
std::int32_t check_short_block(std::int32_t file, std::int32_t repeat, std::int32_t pattern_no,
                               std::int32_t value, std::size_t bytes_read, std::int32_t error_score);

// Closes any open data files.
void close_data_files();

// Once a read pass has found damage, the four data files are evidence: the run no longer
// owns them, so an interrupt or a failure from here on leaves them, and the screen says so.
// Does nothing the second time.
void keep_damaged_files();

// Asks whether to erase the four data files until the answer is y, Y, n or N, and does it.
// The data files must be closed and results_file open. At end of input the files are kept.
void erase_dialogue();

// Sizes: the repeat count of a total size in megabytes (at 1000 KiB a megabyte), at least 1
// and at most the largest 32-bit count; the prompt's floor; the data bytes of one file; the
// bytes that the four files take on the disk, header block included.
std::int32_t write_repeats_for(float total_megabytes);
float raise_size_answer(float total_megabytes);
std::int64_t file_bytes_for(std::int32_t write_repeats);
std::int64_t disk_bytes_for(std::int32_t write_repeats);

// Reads a size ("%f") from text; false when it does not start with a number or is NaN,
// leaving value unchanged.
bool read_megabytes(const char* text, float* value);

// Reads a count ("%d") from text. Below the 32-bit range it saturates at the smallest
// count; above it the count is refused, leaving value unchanged.
enum class count_text { number, not_a_number, too_large };
count_text read_count(const char* text, std::int32_t* value);

// amount / seconds; a span shorter than one clock tick (0.00) counts as one tick.
double per_second(double amount, double seconds);
