// The lines of a Linpack run without questions, as the program prints them: standard output,
// the timing lines of standard error and the block appended to Linpack.txt, each matched line
// by line against the program's formats, and the figures they hold. Shared by the quick-clock
// runs, the full-length runs and the stall tests.
#pragma once
#include "format_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Standard output up to the timings: banner, mode line, build description and residual
// figures. Its fields: the compiler and optimisation texts, the five residual figures.
extern const std::string LINPACK_OUTPUT_HEAD;
// The closing text of a run without questions (standard output, after the timings).
extern const std::string LINPACK_CLOSING;
// The residual figures that every machine and both builds print.
extern const char* const LINPACK_RESIDUALS[5];

// The fragments of the two %s of the build description.
std::vector<std::string> linpack_build_description(const std::string& optimisation);

// The nine configuration fields of a run without questions, in the order of their lines:
// eight empty ones and one blank for the e-mail address.
extern const std::vector<std::string> INITIAL_CONFIGURATION;

// The block appended to Linpack.txt, line by line; its fields go to fields when given. rows:
// the fragments of its nine configuration fields, in the order of their lines.
::testing::AssertionResult linpack_block_matches(const std::string& block, const std::string& optimisation,
                                                 const std::vector<std::string>& rows = INITIAL_CONFIGURATION,
                                                 std::vector<printed_field>* fields = nullptr);

struct calibration_round {
    long long count;
    double seconds;
};

// The format of the timing lines as they stand in a text after the lines of `before`: their
// calibrations print a varying number of rounds, and a matgen cost found inflated (a busy
// machine) is measured again after the pass count.
struct linpack_timing_layout {
    std::string format;
    std::size_t matgen_rounds = 0, pass_rounds = 0;
    bool measured_again = false;
    std::size_t again_rounds = 0;
};
linpack_timing_layout linpack_timing_layout_of(const std::string& text, const std::string& before = "");

// The figures of the timing lines.
struct linpack_timing {
    std::vector<printed_field> sizes; // the order, then the leading dimensions: 1 pass, sets 1 and 2
    std::vector<std::vector<printed_field>> time_rows; // 11 rows of 6: the single pass, then 5 per set
    std::vector<calibration_round> matgen_rounds, pass_rounds, again_rounds;
    std::vector<printed_field> matgen_figures; // two, or three with the cost measured again
    printed_field passes;
    printed_field averages[2];
    printed_field headline;
};
// Reads them on from fields, which stand at the first field of the timing lines.
linpack_timing read_linpack_timing(field_reader& fields, const linpack_timing_layout& layout);

// Checks a whole run given "N": standard output, standard error and the block it appended
// (GoogleTest failures on every difference). optimisation: the fragment of the optimisation
// text. Returns the headline figure, "" when the lines did not match.
std::string check_linpack_run(const std::string& out, const std::string& err, const std::string& block,
                              const std::string& optimisation);
