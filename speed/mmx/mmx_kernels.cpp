// Arrays, command line, texts, the eleven instruction tests and the report line of the MMX
// speed test.
#include "mmx_kernels.h"

#include "build_description.h"
#include "platform/console.h"
#include "platform/cpu.h"
#include "speed_common.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the command line into settings and supplies a table of MMX instruction tests that are run,
// rated and printed one round at a time. run_round takes a table entry, fills the shared arrays,
// times the entry's loop and folds the first array into a check value. A time under 4 seconds goes
// to next_passes for a larger count, an accepted one to compute_figures, whose figures
// print_test_line writes with the check value. All rounds share the two arrays and mmx_result, so
// the check value has to be read before the next round clears it.
mmx_word mmx_array_a[MMX_ARRAY_WORDS];
mmx_word mmx_array_b[MMX_ARRAY_WORDS];
mmx_word mmx_result;
mmx_word mmx_result_shifted;

// A namespace-scope const is local to its file by default; the extern declarations in the included
// header are what make these constants visible to other files.
const mmx_word pmadd_data = 0;
const mmx_word pattern_all_ones = 0xFFFFFFFFFFFFFFFFu;
const mmx_word pattern_compare = 0xFFF0F00FFFF0F0FFu;
const mmx_word pattern_pack = 0x00EF000F0011FFFFu;
// Has two uses in run_round: the shift count that brings a word's upper half down, and the value
// ORed into the check of the tests that ask for it.
const mmx_word shift_count_32 = 32;

const char default_results_file_name[NAME_FIELD] = "MMXres.txt";

/* --- command line --- */

namespace
{

// Case matters and the rest of the word does not: "Close" and "Cxyz" both give CLOSE_MODE_CLOSE,
// while "close" and an empty parameter are unrecognised.
int read_close_mode(const char* cn)
{
    if (cn[0] == 'C') {
        return CLOSE_MODE_CLOSE;
    }
    if (cn[0] == 'N') {
        return CLOSE_MODE_NO_CLOSE;
    }
    return CLOSE_MODE_UNRECOGNISED;
}

// The parameter's first word (white space skipped, up to the next white space); a parameter
// without one leaves the name as it is. A longer word keeps its first 79 characters, the most
// the name field holds, cut on a whole UTF-8 character.
void read_log_file_name(const char* lf, char* results_file_name)
{
    // The cast is needed because isspace is undefined for negative values, which bytes of a
    // non-ASCII name have where char is signed.
    while (*lf != '\0' && std::isspace(static_cast<unsigned char>(*lf))) {
        ++lf;
    }
    std::size_t length = 0;
    while (lf[length] != '\0' && !std::isspace(static_cast<unsigned char>(lf[length]))) {
        ++length;
    }
    if (length == 0) {
        return;
    }
    if (length > NAME_FIELD - 1) {
        length = utf8_cut_length(lf, NAME_FIELD - 1);
    }
    // Clearing all 80 bytes first supplies the terminating zero, since the copy below brings none.
    // The caller's buffer must therefore be at least NAME_FIELD bytes long.
    std::memset(results_file_name, 0, NAME_FIELD);
    std::memcpy(results_file_name, lf, length);
}

// A leading decimal number (white space and a sign allowed before it, anything after it
// ignored) in the range; anything else, an overflowing number included, gives the default.
int read_array_dim(const char* dim)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never resets it, so an old ERANGE would otherwise reject a
    // good number.
    errno = 0;
    long value = std::strtol(dim, &end, 10);
    // An out-of-range value is replaced by the minimum, not clamped to the nearer limit: "1000x"
    // gives 1000, but "200" and "200000" both give 512. The upper limit equals MMX_ARRAY_WORDS,
    // and the loops below rely on it to stay inside the arrays.
    if (end == dim || errno == ERANGE || value < DIM_MINIMUM || value > DIM_MAXIMUM) {
        return DIM_MINIMUM;
    }
    return static_cast<int>(value);
}

} // namespace

// Writes only the settings whose parameters are present, so the caller must put defaults in all
// three before the call. The parameters are positional: a DIM can be given only after a CN and an
// LF.
void read_command_line(int argc, const char* const argv[], int& close_mode, char* results_file_name,
                       int& array_dim)
{
    if (argc > 1) {
        close_mode = read_close_mode(argv[1]);
        if (close_mode == CLOSE_MODE_UNRECOGNISED) {
            return;
        }
    }
    if (argc > 2) {
        read_log_file_name(argv[2], results_file_name);
    }
    if (argc > 3) {
        array_dim = read_array_dim(argv[3]);
    }
}

/* --- texts --- */

void print_usage_text(std::FILE* out)
{
    std::fprintf(out, " The program can have run time parameters with the following formats\n\n");
    std::fprintf(out, "                      VELLIGANTxxxx CN LF DIM\n\n");
    std::fprintf(out, " VELLIGANTxxxx - the EXE file name   CORMANTINE, DRESSILAN or VELLIGANT.\n");
    std::fprintf(out, "           The DOS version needs DOS4GW.EXE protected run time program to\n");
    std::fprintf(out, "           run the benchmark.\n");
    std::fprintf(out, " CN      - C or Close (default) to close Window at end,\n");
    std::fprintf(out, "           N or NoClose don't close, leave display.\n");
    std::fprintf(out, " LF      - log file name, default file name is MMXres.txt,\n");
    std::fprintf(out, "           data is added to the defined file.\n");
    std::fprintf(out, " DIM     - array dimensions, minimum/default 512 for 2 x 512 x 8 bytes\n");
    std::fprintf(out, "           or 8 KB to fit in L1 cache. Maximum value is 131072\n");
    std::fprintf(out, "           or 128K for memory occupancy of 2MB.\n\n");
    std::fprintf(out, " The program requires a CPU with MMX instructions to run. Results are in terms\n");
    std::fprintf(out, " of millions of MMX operations per second (MOPS) and data megabytes per second\n");
    std::fprintf(out, " (MB/S). Up to 8 arithmetic calculations may be included in an MMX operation\n");
    std::fprintf(out, " with 1, 2, 4, 8 or 16 data bytes per calculation.\n");
    std::fprintf(out, "\n Press any key for example output on a 200 MHz Pentium MMX CPU\n");
}

// Only the compiler line is filled in at run time; the other lines, figures included, are fixed
// text.
void print_stored_example(std::FILE* out)
{
    std::fprintf(out, "\n\n\n        MMX Speed Test Win95/NT Version 1 Tue Sep 30 10:06:05 1997\n");
    std::fprintf(out, "\n");
    std::fprintf(out, "   %s, M = Standard Macros, E = Extended Macros\n", compiler_text);
    std::fprintf(out, "\n");
    std::fprintf(out, "    Array Dimensions 512 64 bit words x 2, log file MMXres.txt\n");
    std::fprintf(out, "\n");
    std::fprintf(out, " Test                        Passes   Secs     MOPS     MB/S    Result\n");
    std::fprintf(out, " \n");
    std::fprintf(out, " Compare bytes pcmpeqb  M     80000   4.88     8.39    134.3  ff0000ff\n");
    std::fprintf(out, " Compare bytes pcmpeqb  E    495867   4.89    51.92    830.7  ff0000ff\n");
    std::fprintf(out, " Multiply add  pmaddwd  M     78048   5.17     7.73    123.7  00000020\n");
    std::fprintf(out, " Multiply add  pmaddwd  E    506756   4.95    52.42    838.7  00000020\n");
    std::fprintf(out, " Pack bytes    packuswb M     81632   5.00     8.36    133.7  efffff00\n");
    std::fprintf(out, " Pack bytes    packuswb E    506756   4.95    52.42    838.7  efffff00\n");
    std::fprintf(out, " Shift right   psrawi   M     90140   4.95     9.32     74.6  ffffffff\n");
    std::fprintf(out, " Shift right   psrawi   E    528169   4.95    54.63    437.0  ffffffff\n");
    std::fprintf(out, " Or 64 bits    por      M     83116   5.00     8.51    136.2  fff0f0ff\n");
    std::fprintf(out, " Or 64 bits    por      E    506756   4.94    52.52    840.4  fff0f0ff\n");
    std::fprintf(out, " 42 ops plus moves      E     48854   4.95   212.23           ffffffff\n");
    std::fprintf(out, "\n Press any key to end\n");
}

void print_compiler_line(std::FILE* out)
{
    std::fprintf(out, "  %s, M = Standard Macros, E = Extended Macros\n\n", compiler_text);
}

/* --- processor check --- */

bool mmx_detected()
{
    // Any answer other than present counts as no MMX. This has to be asked before run_round, which
    // executes MMX instructions unconditionally.
    return platform_cpu_mmx() == cpu_mmx::present;
}

/* --- the instruction tests --- */

namespace
{

void set_arrays(int array_dim, mmx_word a, mmx_word b)
{
    for (int i = 0; i < array_dim; ++i) {
        mmx_array_a[i] = a;
        mmx_array_b[i] = b;
    }
}

void set_compare(int array_dim)
{
    // pcmpeqb turns equal bytes into ff and others into 00, so A becomes 0xFF000000FF0000FF and
    // stays so on later passes. The fold ORs its halves into ff0000ff.
    set_arrays(array_dim, pattern_compare, pattern_all_ones);
}

void set_pmadd(int array_dim)
{
    // Zero times zero keeps A at zero however many passes run; the 00000020 in the report comes
    // from the OR of 32 after the fold.
    set_arrays(array_dim, pmadd_data, pmadd_data);
}

void set_pack(int array_dim)
{
    // Each pass packs the previous result again, so A changes at first: its low half goes
    // ef0f1100, 00ff00ff, 00ffffff, then stays at 00ffff00 from the fourth pass. The high half,
    // packed from the unchanged B, is ef0f1100 throughout, and the two OR to efffff00.
    set_arrays(array_dim, pattern_pack, pattern_pack);
}

void set_or(int array_dim)
{
    // A OR B equals A here, so passes change nothing; halves fff0f00f and fff0f0ff fold to
    // fff0f0ff.
    set_arrays(array_dim, pattern_compare, pattern_compare);
}

// The shift tests read only A; B keeps what the earlier tests left.
void set_shift(int array_dim)
{
    for (int i = 0; i < array_dim; ++i) {
        // Each 16-bit lane is -1, and an arithmetic right shift by 15 leaves -1, so the check is
        // ffffffff after any number of passes.
        mmx_array_a[i] = pattern_all_ones;
    }
}

// The 42-op test only writes A.
void set_42_op(int array_dim)
{
    for (int i = 0; i < array_dim; ++i) {
        mmx_array_b[i] = pattern_all_ones;
    }
}

// Standard Macros: four elements an iteration, each through its own temporary. No remainder
// loop: the last group may reach up to three elements past array_dim.
template <void (*element)(mmx_word&, const mmx_word&, mmx_word&)> void m_sweeps(int passes, int array_dim)
{
    for (int p = 0; p < passes; ++p) {
        // Rounding up to a whole group stays in bounds because MMX_ARRAY_WORDS is a multiple of 4:
        // array_dim 131070 ends with the group 131068 to 131071. The same holds for the groups of
        // eight below.
        for (int i = 0; i < array_dim; i += 4) {
            mmx_word temporary[4];
            element(mmx_array_a[i], mmx_array_b[i], temporary[0]);
            element(mmx_array_a[i + 1], mmx_array_b[i + 1], temporary[1]);
            element(mmx_array_a[i + 2], mmx_array_b[i + 2], temporary[2]);
            element(mmx_array_a[i + 3], mmx_array_b[i + 3], temporary[3]);
        }
    }
}

void m_sweeps_psraw(int passes, int array_dim)
{
    for (int p = 0; p < passes; ++p) {
        for (int i = 0; i < array_dim; i += 4) {
            mmx_word temporary[4];
            m_element_psraw(mmx_array_a[i], temporary[0]);
            m_element_psraw(mmx_array_a[i + 1], temporary[1]);
            m_element_psraw(mmx_array_a[i + 2], temporary[2]);
            m_element_psraw(mmx_array_a[i + 3], temporary[3]);
        }
    }
}

// Extended Macros: eight elements an iteration in the eight MMX registers. No remainder
// loop: the last group may reach up to seven elements past array_dim.
template <void (*group)(mmx_word*, const mmx_word*)> void e_sweeps(int passes, int array_dim)
{
    for (int p = 0; p < passes; ++p) {
        for (int i = 0; i < array_dim; i += 8) {
            group(&mmx_array_a[i], &mmx_array_b[i]);
        }
    }
}

void e_sweeps_psraw(int passes, int array_dim)
{
    for (int p = 0; p < passes; ++p) {
        for (int i = 0; i < array_dim; i += 8) {
            e_group_psraw(&mmx_array_a[i]);
        }
    }
}

void sweeps_42_op(int passes, int array_dim)
{
    // The assembly loop tests its counts only at the bottom, so a zero count would still run the
    // body, and zero passes would be decremented past zero and go on looping.
    if (passes > 0 && array_dim > 0) {
        mmx_42_op_sweeps(mmx_array_a, mmx_array_b, array_dim, passes);
    }
}

} // namespace

// Each format must match its bytes_per_op: an entry with 0 has no MB/S conversion, and
// print_test_line then passes one argument fewer. Bytes are 16 where a word of A and one of B are
// read, 8 where only A is.
const mmx_test mmx_tests[MMX_TEST_COUNT] = {
    {"Compare bytes pcmpeqb  M %9d %6.2f %8.2f %8.1f  %8.8lx\n", 16, 1, 16, false, set_compare,
     m_sweeps<m_element_pcmpeqb>},
    {"Compare bytes pcmpeqb  E %9d %6.2f %8.2f %8.1f  %8.8lx\n", 75, 1, 16, false, set_compare,
     e_sweeps<e_group_pcmpeqb>},
    {"Multiply add  pmaddwd  M %9d %6.2f %8.2f %8.1f  %8.8lx\n", 16, 1, 16, true, set_pmadd,
     m_sweeps<m_element_pmaddwd>},
    {"Multiply add  pmaddwd  E %9d %6.2f %8.2f %8.1f  %8.8lx\n", 75, 1, 16, true, set_pmadd,
     e_sweeps<e_group_pmaddwd>},
    {"Pack bytes    packuswb M %9d %6.2f %8.2f %8.1f  %8.8lx\n", 16, 1, 16, false, set_pack,
     m_sweeps<m_element_packuswb>},
    {"Pack bytes    packuswb E %9d %6.2f %8.2f %8.1f  %8.8lx\n", 75, 1, 16, false, set_pack,
     e_sweeps<e_group_packuswb>},
    {"Shift right   psrawi   M %9d %6.2f %8.2f %8.1f  %8.8lx\n", 16, 1, 8, false, set_shift, m_sweeps_psraw},
    {"Shift right   psrawi   E %9d %6.2f %8.2f %8.1f  %8.8lx\n", 75, 1, 8, false, set_shift, e_sweeps_psraw},
    {"Or 64 bits    por      M %9d %6.2f %8.2f %8.1f  %8.8lx\n", 16, 1, 16, false, set_or,
     m_sweeps<m_element_por>},
    {"Or 64 bits    por      E %9d %6.2f %8.2f %8.1f  %8.8lx\n", 75, 1, 16, false, set_or,
     e_sweeps<e_group_por>},
    {"42 ops plus moves      E %9d %6.2f %8.2f           %8.8lx\n", 16, 42, 0, false, set_42_op,
     sweeps_42_op},
};

std::int32_t run_round(const mmx_test& test, int array_dim, int passes)
{
    mmx_clear(mmx_result);
    // Refilled every round because the timed loop overwrites A; otherwise a repeat would start
    // from the previous round's results.
    test.set_arrays(array_dim);
    // Its compiler barrier also keeps the array stores above from being moved into the timed
    // stretch.
    mmx_end();
    std::uint32_t t0 = clock_ms();
    test.timed_loop(passes, array_dim);
    mmx_end();
    // Unsigned subtraction stays correct if the 32-bit counter wraps between the readings: 5 -
    // 0xFFFFFFFB gives 10.
    auto elapsed_ms = static_cast<std::int32_t>(clock_ms() - t0);

    for (int i = 0; i < array_dim; ++i) {
        // ORs both halves of every word into the low 32 bits, the part that gets printed, so a bit
        // set in any word's upper half shows there too.
        mmx_fold(mmx_result, mmx_result_shifted, mmx_array_a[i], shift_count_32);
    }
    if (test.or_shift_count) {
        mmx_or_into(mmx_result, shift_count_32);
    }
    mmx_end();
    return elapsed_ms;
}

int next_passes(int passes, std::int32_t elapsed_ms)
{
    double wanted;
    // Also catches zero and negative times, which keeps the division below away from them.
    // Multiplying by a double avoids integer overflow before the limit is applied.
    if (elapsed_ms < 100) {
        wanted = passes * 10.0;
    } else if (elapsed_ms < 800) {
        wanted = passes * 2.0;
    } else {
        // For example, 80000 passes in 2500 ms give 160000. Below the 4000 ms acceptance limit the
        // factor is above 1.25, so the count keeps growing from round to round.
        wanted = 5000.0 / elapsed_ms * passes;
    }
    // On a machine fast enough (or a clock that does not advance) the count would otherwise
    // grow past the 32-bit range of passes: it stops at the top of it.
    return wanted >= INT_MAX ? INT_MAX : static_cast<int>(wanted);
}

// In double from the start: DIM x passes passes the 32-bit range on a fast processor.
mmx_figures compute_figures(int array_dim, int passes, int ops_per_word, int bytes_per_op,
                            std::int32_t elapsed_ms)
{
    mmx_figures figures{};
    // Operations per millisecond times 0.001 are millions per second: 512 x 80000 x 1 x 0.001 /
    // 4880 is 8.39, and at 16 bytes per operation 134.3 MB/S. elapsed_ms must not be zero, which
    // an accepted round guarantees.
    figures.mops = static_cast<double>(array_dim) * passes * ops_per_word * 0.001 / elapsed_ms;
    figures.secs = elapsed_ms * 0.001;
    figures.mb_per_s = bytes_per_op * figures.mops;
    return figures;
}

void print_test_line(std::FILE* out, const mmx_test& test, int passes, const mmx_figures& figures,
                     mmx_word result)
{
    // Narrowed to 32 bits first, because unsigned long may be 64 bits wide and would print the
    // upper half too; the outer type is what "%8.8lx" requires.
    auto low_half = static_cast<unsigned long>(static_cast<std::uint32_t>(result));
    if (test.bytes_per_op != 0) {
        std::fprintf(out, test.line_format, passes, figures.secs, figures.mops, figures.mb_per_s, low_half);
    } else {
        std::fprintf(out, test.line_format, passes, figures.secs, figures.mops, low_half);
    }
}
