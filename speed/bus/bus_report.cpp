// The bus read test's banner, heading lines and result lines, on the screen and in the file.
#include "bus_report.h"

#include "build_description.h"

// Formats the test's text for any open stream, so the caller sends the same headings and result
// rows to the screen and the results file. A row is built in two calls: write_result_line prints
// the fixed-width columns without a line end, and write_check_ending must follow on the same
// stream to finish it. The column widths match the heading text, so a change to one needs the same
// change in the other.
const char version_text[] = "OS/2 Version 1.2";

void write_screen_banner(std::FILE* out, const char* date_text, const char* results_file_name)
{
    std::fprintf(out, "\n   Bus Read Test %s %s ", version_text, date_text);
    std::fprintf(out, "        %s,  log file %s\n\n", compiler_text, results_file_name);
}

void write_results_title(std::FILE* out, const char* date_text, const char* results_file_name)
{
    std::fprintf(out, "\n\n   Bus Read Test %s, %s ", version_text, date_text);
    std::fprintf(out, "        %s, log file %s\n\n", compiler_text, results_file_name);
}

void write_heading_lines(std::FILE* out, const void* buffer_address, int run_seconds,
                         std::uint32_t data_pattern, std::uint32_t alt_pattern, int check_mode)
{
    // The unsigned long matches the %lx conversion; 8.8 is a minimum, so longer addresses print in
    // full.
    unsigned long address = reinterpret_cast<std::uintptr_t>(buffer_address);
    std::fprintf(out, "  One or two registers loaded from data address %8.8lx plus offset\n", address);
    std::fprintf(out, "  then with 32 or 4 byte increments. Test 1 running time %d seconds.\n", run_seconds);
    std::fprintf(out, "  Data patterns 0x%8x and 0x%8x alternating every 32 bytes\n", data_pattern,
                 alt_pattern);
    std::fprintf(out, "  Millions of load instructions per second are shown under MIPS. Each\n");
    std::fprintf(out, "  instruction loads 4 bytes at millions of bytes per second 4 Byte.\n");
    std::fprintf(out, "  If 32 byte increments are used, on loading from L2 cache or RAM, 32\n");
    std::fprintf(out, "  bytes are likely to be transferred with each load so multiply MB/Sec\n");
    std::fprintf(out, "  by 8 for data transfer rate (16 bytes on 486 so x 4).\n\n");
    // The checked form puts data_pattern under Check No as the value to expect. It starts after
    // column 61, exactly where write_check_ending prints a differing value.
    if (check_mode > 0) {
        std::fprintf(out, "  DWORDS   KB Loops*Loops Reg Inc Off   Secs    MIPS  MB/Sec Check No\n");
        std::fprintf(out, "                                  set                 4 Byte %8x\n\n",
                     data_pattern);
    } else {
        std::fprintf(out, "  DWORDS   KB Loops*Loops Reg Inc Off   Secs    MIPS  MB/Sec\n");
        std::fprintf(out, "                                  set                 4 Byte\n\n");
    }
}

// The inner count is printed before the outer, filling the 12 columns under Loops*Loops. With
// 4-byte increments, 16 blocks show as 1024 DWORDS and 4 KB.
void write_result_line(std::FILE* out, const result_line& line)
{
    // Copied to long long so that the arguments match %lld whichever type std::int64_t is.
    long long inner = line.loops.inner;
    long long outer = line.loops.outer;
    int kb = kb_of(line.dwords);
    // Keeps a zero time out of the division in figures_of. The other branch pads n/a to the same
    // eight columns as the two rates, so the check text still lines up.
    if (line.elapsed_ms > 0) {
        bus_figures f = figures_of(line.blocks, line.loops, line.elapsed_ms);
        std::fprintf(out, "%8d%5d%8lld%4lld%4d%4d%4d%7.1f%8.1f%8.0f", line.dwords, kb, inner, outer,
                     line.register_count, line.load_increment, line.data_offset, f.secs, f.mips,
                     f.mb_per_sec);
    } else {
        std::fprintf(out, "%8d%5d%8lld%4lld%4d%4d%4d%7.1f%8s%8s", line.dwords, kb, inner, outer,
                     line.register_count, line.load_increment, line.data_offset, line.elapsed_ms * 0.001,
                     "n/a", "n/a");
    }
}

// Mode 0 is tested first, so check_value is not consulted without a check. Otherwise a value equal
// to data_pattern counts as held; mode 1 reports it as AND and any other mode as A+X.
void write_check_ending(std::FILE* out, int check_mode, std::uint32_t check_value, std::uint32_t data_pattern)
{
    if (check_mode == 0) {
        std::fprintf(out, "\n");
    } else if (check_value == data_pattern) {
        std::fprintf(out, check_mode == 1 ? "  OK AND\n" : "  OK A+X\n");
    } else {
        std::fprintf(out, " %8x\n", check_value);
    }
}
