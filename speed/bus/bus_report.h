// The bus read test's banner, heading lines and result lines, on the screen and in the file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "bus_kernels.h"

extern const char version_text[]; // "OS/2 Version 1.2"

// Screen: title with date_text (which ends the line) and the build line.
void write_screen_banner(std::FILE* out, const char* date_text, const char* results_file_name);
// Results file: its own title and build line, with other spacing.
void write_results_title(std::FILE* out, const char* date_text, const char* results_file_name);

// The nine heading lines; the same on the screen and in the file.
void write_heading_lines(std::FILE* out, const void* buffer_address, int run_seconds,
                         std::uint32_t data_pattern, std::uint32_t alt_pattern, int check_mode);

// One size's figures, without the line end. A final run that took no measurable time
// (elapsed_ms 0 or less) shows "n/a" for MIPS and MB/Sec.
struct result_line {
    int dwords;
    final_loops loops;
    int register_count;
    int load_increment;
    int data_offset;
    std::int32_t elapsed_ms;
    int blocks;
};
void write_result_line(std::FILE* out, const result_line& line);

// The line end: "\n" without a check, the OK text when check_value held, else the value.
void write_check_ending(std::FILE* out, int check_mode, std::uint32_t check_value,
                        std::uint32_t data_pattern);
