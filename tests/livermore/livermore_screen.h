// The lines of a Livermore run without questions, as the program prints them: its screen and
// the table it appends to LLloops.txt, each matched line by line against the program's
// formats, and the figures they hold. Shared by the whole runs and the stall tests.
#pragma once
#include "format_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One round of a calibration: its count (calls, or the loop multiplier) and its seconds.
struct timed_round {
    long long count;
    double seconds;
};

// One overhead measure: its rounds, its figure, and how many reported runs came before it.
struct overhead_measure {
    std::vector<timed_round> rounds;
    printed_field figure;
    int reports_before = 0;
};

// The columns of a kernel line.
enum kernel_column {
    K_NUMBER,
    K_PASSES,
    K_REPEATS,
    K_FLOPS_PER_PASS,
    K_TOTAL,
    K_SECONDS,
    K_MFLOPS,
    K_SPAN,
    K_CHECKSUM,
    K_OK,
    KERNEL_COLUMNS
};

// The six statistic lines: five rates and the Do Span.
enum statistic_line { S_MAXIMUM, S_AVERAGE, S_GEOMETRIC, S_HARMONIC, S_MINIMUM, S_DO_SPAN, STATISTICS };

// One part's table (its heading, 24 kernel lines and statistics), or the overall statistics:
// the fields of its lines in order.
struct livermore_table {
    std::vector<printed_field> fields;
    // The multiplier of "Loops  200 x %2d x Passes" (part tables only).
    const printed_field& multiplier() const { return fields.at(0); }
    const printed_field& kernel(int k, kernel_column column) const
    {
        return fields.at(1 + static_cast<std::size_t>(k - 1) * KERNEL_COLUMNS + column);
    }
    const printed_field& statistic(statistic_line line) const
    {
        return fields.at(fields.size() - STATISTICS + line);
    }
};

struct livermore_part {
    printed_field number; // of "Calibrating part %d of 3"
    std::vector<timed_round> rounds;
    livermore_table table;
};

struct livermore_screen {
    ::testing::AssertionResult matches = ::testing::AssertionFailure();
    std::string compiler, optimisation;
    std::vector<overhead_measure> overheads; // the first and every one measured again
    livermore_part parts[3];
    livermore_table overall;
};

// The screen of a run given "N", line by line against the program's formats, and its figures
// when it matches. optimisation: the fragment of the optimisation text.
livermore_screen read_livermore_screen(const std::string& text, const std::string& optimisation);

struct livermore_results_file {
    ::testing::AssertionResult matches = ::testing::AssertionFailure();
    printed_field month, year;
    std::string compiler, optimisation;
    livermore_table parts[3];
    livermore_table overall;
};

// The nine configuration fields of a run without questions, in the order of their lines:
// eight empty ones and one blank for the e-mail address.
extern const std::vector<std::string> INITIAL_CONFIGURATION;

// The one block of LLloops.txt. rows: the fragments of its nine configuration fields, in the
// order of their lines.
livermore_results_file
read_livermore_results_file(const std::string& text, const std::string& optimisation,
                            const std::vector<std::string>& rows = INITIAL_CONFIGURATION);
