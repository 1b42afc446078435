// velligant's fixed texts as its users see them: the usage text and the stored example
// output (whose compiler line names the compiler that built the program).
#pragma once
#include <string>

// Supplies expected output that tests compare character for character, so every blank, line break
// and column here counts. The usage text is one constant; the example screen is put together by
// stored_example from the fixed lines of example_test_lines and a compiler name given by the
// caller. The report test also reads those lines singly, by test index, and recomputes their
// figures: 80000 passes of 512 words in 4.88 s give 8.39 MOPS, and 16 bytes per operation give
// 134.3 MB/S.
inline const std::string usage_text =
    " The program can have run time parameters with the following formats\n\n"
    "                      VELLIGANTxxxx CN LF DIM\n\n"
    " VELLIGANTxxxx - the EXE file name   CORMANTINE, DRESSILAN or VELLIGANT.\n"
    "           The DOS version needs DOS4GW.EXE protected run time program to\n"
    "           run the benchmark.\n"
    " CN      - C or Close (default) to close Window at end,\n"
    "           N or NoClose don't close, leave display.\n"
    " LF      - log file name, default file name is MMXres.txt,\n"
    "           data is added to the defined file.\n"
    " DIM     - array dimensions, minimum/default 512 for 2 x 512 x 8 bytes\n"
    "           or 8 KB to fit in L1 cache. Maximum value is 131072\n"
    "           or 128K for memory occupancy of 2MB.\n\n"
    " The program requires a CPU with MMX instructions to run. Results are in terms\n"
    " of millions of MMX operations per second (MOPS) and data megabytes per second\n"
    " (MB/S). Up to 8 arithmetic calculations may be included in an MMX operation\n"
    " with 1, 2, 4, 8 or 16 data bytes per calculation.\n"
    "\n Press any key for example output on a 200 MHz Pentium MMX CPU\n";

// The test lines of the stored example, each with its leading blank.
inline const char* const example_test_lines[11] = {
    " Compare bytes pcmpeqb  M     80000   4.88     8.39    134.3  ff0000ff",
    " Compare bytes pcmpeqb  E    495867   4.89    51.92    830.7  ff0000ff",
    " Multiply add  pmaddwd  M     78048   5.17     7.73    123.7  00000020",
    " Multiply add  pmaddwd  E    506756   4.95    52.42    838.7  00000020",
    " Pack bytes    packuswb M     81632   5.00     8.36    133.7  efffff00",
    " Pack bytes    packuswb E    506756   4.95    52.42    838.7  efffff00",
    " Shift right   psrawi   M     90140   4.95     9.32     74.6  ffffffff",
    " Shift right   psrawi   E    528169   4.95    54.63    437.0  ffffffff",
    " Or 64 bits    por      M     83116   5.00     8.51    136.2  fff0f0ff",
    " Or 64 bits    por      E    506756   4.94    52.52    840.4  fff0f0ff",
    " 42 ops plus moves      E     48854   4.95   212.23           ffffffff",
};

// Takes the compiler name as a parameter because it is the one part of the screen that varies
// between builds.
inline std::string stored_example(const std::string& compiler)
{
    // Adjacent literals join before any + is applied, so each + here has the std::string compiler
    // as an operand or a result built from it.
    std::string text = "\n\n\n        MMX Speed Test Win95/NT Version 1 Tue Sep 30 10:06:05 1997\n"
                       "\n"
                       "   " +
                       compiler +
                       ", M = Standard Macros, E = Extended Macros\n"
                       "\n"
                       "    Array Dimensions 512 64 bit words x 2, log file MMXres.txt\n"
                       "\n"
                       " Test                        Passes   Secs     MOPS     MB/S    Result\n"
                       " \n";
    // The leading blank stays in this screen; the report test skips it, since print_test_line
    // writes none.
    for (const char* line : example_test_lines) {
        text += std::string(line) + "\n";
    }
    // The leading line break leaves an empty line after the last result.
    return text + "\n Press any key to end\n";
}
