// pordimax's usage text as the user sees it, before its key request.
#pragma once

// Holds the help that pordimax prints when it refuses a command line, as one string that the
// end-to-end tests place between the command echo and the key prompt. They compare by exact
// equality, so every run of blanks, the blank before one of the line ends and the empty line at
// the close all count. Being inline, the array can be included by several sources and still have
// one definition.
inline const char bus_usage_text[] =
    "\n\n"
    " The program can have up to 10 run time parameters with the following format\n\n"
    "  Secs x     or S x   - Run time seconds,      x = 1-600   default 5\n"
    "  KB x       or K x   - Memory KBytes to use,  x = 2-4096  default 4,64,2048\n"
    "  Offset x   or O x   - Offset data address,   x = 0 -64   default 0\n"
    "  Inc x      or I x   - Loop increment         x = 4 or 32 default 32\n"
    "  Reg x      or R x   - Registers to load to   x = 1 or 2  Inc 4 only default 1\n"
    "  Pattern H  or P H   - Data pattern to use    H = hex no. default A5A5A5A5\n"
    "  Alt     H  or A H   - H and H XOR FFFFFFFF   H = hex no. default 5A5A5A5A\n"
    "  Log  nn    or L nn  - User defined log file nn = name    default busread.txt\n"
    "  Check 1    or C 1   - Validate results         - Inc 4, Offset 0 only\n"
    "  NoHeadings or N     - Do not save headings     - one line results only.\n\n"
    " Example commands to run for 20 seconds, using 32KB and 1024KB with offset 4\n"
    " and read pattern from RAM for 10 minutes, loading all bytes and checking\n\n"
    "      PORDIMAXvvv Secs 20,  KB 32,   O 4                  - vvv is program version \n"
    "      PORDIMAXvvv Secs 20,  KB 1024, O 4, NoHeadings\n"
    "      PORDIMAXvvv Secs 600, KB 4096, Inc 4, Pattern A5A5A5A5, C 1\n\n";
