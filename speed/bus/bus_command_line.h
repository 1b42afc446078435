// The bus read test's keyword command line: parameters, scan with echo, usage text.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int NAME_ROOM = 80;         // at most 79 characters of a file name
constexpr int KEYWORD_POSITIONS = 20; // room for ten keywords with their values

extern const char default_results_file_name[NAME_ROOM];

struct bus_parameters {
    std::int32_t run_seconds = 5;
    float kb_factor = 1.0f; // KB value x 0.25
    std::int32_t size_count = 3;
    std::int32_t data_offset = 0;     // bytes
    std::int32_t load_increment = 32; // bytes
    std::int32_t register_count = 1;
    std::uint32_t data_pattern = 0xA5A5A5A5u;
    std::uint32_t alt_pattern = 0x5A5A5A5Au;
    std::int32_t pattern_count = 2;
    std::int32_t check_requested = 0;
    std::int32_t headings = 1;
    char results_file_name[NAME_ROOM] = {};
};

// The defaults, with results_file_name copied from default_results_file_name.
bus_parameters default_parameters();

// Reads the keywords at positions 1 to 20 into p, writes their echo to `echo`, applies the
// combination rules and closes the echo line. False when the usage text is due.
bool read_keywords(int argc, char* argv[], bus_parameters& p, std::FILE* echo);

// The usage text, from its two leading line ends to the examples.
void write_usage_text(std::FILE* out);

// The usage text and " Press any key to end", one key, exit status 0.
[[noreturn]] void print_usage();

// read_keywords on the screen; returns only when the command line is valid.
void scan_arguments(int argc, char* argv[], bus_parameters& p);
