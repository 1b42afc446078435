// Line-by-line checks of a velligant run's screen.
#include "velligant_checks.h"

#include "format_pattern.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Rebuilds the text a whole run should show and tests the printed figures against each other,
// since passes and speeds differ between runs. check_velligant_run takes the date from the screen
// itself, compares the head exactly, then gives each of the eleven lines to check_test_line with
// its row of test_lines. The returned block joins the expected head to the lines as printed, so a
// caller that compares it with the whole screen also catches extra output.
const std::string banner_start = "\n       MMX Speed Test OS/2 Version 1 ";

struct test_line {
    const char* label;
    int start_passes;
    int ops_per_word;
    int bytes_per_op; // 0: no MB/S column
    const char* result;
};

// Rows stand in screen order, because check_velligant_run pairs row t with printed line t.
const test_line test_lines[11] = {
    {"Compare bytes pcmpeqb  M", 160, 1, 16, "ff0000ff"},
    {"Compare bytes pcmpeqb  E", 750, 1, 16, "ff0000ff"},
    {"Multiply add  pmaddwd  M", 160, 1, 16, "00000020"},
    {"Multiply add  pmaddwd  E", 750, 1, 16, "00000020"},
    {"Pack bytes    packuswb M", 160, 1, 16, "efffff00"},
    {"Pack bytes    packuswb E", 750, 1, 16, "efffff00"},
    {"Shift right   psrawi   M", 160, 1, 8, "ffffffff"},
    {"Shift right   psrawi   E", 750, 1, 8, "ffffffff"},
    {"Or 64 bits    por      M", 160, 1, 16, "fff0f0ff"},
    {"Or 64 bits    por      E", 750, 1, 16, "fff0f0ff"},
    {"42 ops plus moves      E", 160, 42, 0, "ffffffff"},
};

void check_test_line(const std::string& line, const test_line& expected, int array_dim)
{
    // As the program prints it, the label without a percent sign.
    const std::string format =
        std::string(expected.label) +
        (expected.bytes_per_op != 0 ? " %9d %6.2f %8.2f %8.1f  %8.8lx" : " %9d %6.2f %8.2f           %8.8lx");
    std::vector<printed_field> m;
    // A failed ASSERT leaves just this function: the fields below are not indexed without a match,
    // and the caller goes on to the next line.
    ASSERT_TRUE(prints_lines(line, format, {}, &m));
    double passes = m[0].number();
    double secs = m[1].number();
    double mops = m[2].number();
    EXPECT_GE(passes, expected.start_passes) << line;
    EXPECT_GE(secs, 4.0) << line;
    // MOPS from the printed passes and seconds (seconds rounded to 0.005, MOPS to 0.005).
    double from_figures = array_dim * passes * expected.ops_per_word * 0.001 / (secs * 1000.0);
    // At 4 seconds or more, a rounding of 0.005 shifts the quotient by about 0.005 / 4 = 0.00125
    // of its value at most; 0.006 covers the rounding of MOPS. With 512 words, 40000 passes and
    // 4.00 seconds, from_figures is 5.12 and the tolerance 0.0124.
    EXPECT_NEAR(mops, from_figures, from_figures * 0.00125 + 0.006) << line;
    if (expected.bytes_per_op != 0) {
        // The single decimal of MB/S adds 0.05 to the error of MOPS times the bytes: 16 bytes at
        // 5.12 MOPS give 81.92, within 0.14.
        EXPECT_NEAR(m[3].number(), expected.bytes_per_op * mops, expected.bytes_per_op * 0.005 + 0.06)
            << line;
        EXPECT_EQ(m[4].text, expected.result) << line;
    } else {
        // Without MB/S the format has four fields, so the result is at index 3, not 4.
        EXPECT_EQ(m[3].text, expected.result) << line;
    }
}

} // namespace

std::string banner_date(const std::string& screen)
{
    std::vector<printed_field> date;
    return begins_with_lines(screen, banner_start + "%s\n", {DATE_TEXT_PATTERN}, &date) ? date[0].text : "";
}

std::string expected_head(const std::string& date, int array_dim, const std::string& results_file_name)
{
    return banner_start + date + "\n " + "  " + SUITE_COMPILER_TEXT +
           ", M = Standard Macros, E = Extended Macros\n\n" + "   Array Dimensions " +
           std::to_string(array_dim) + " 64 bit words x 2, log file " + results_file_name + "\n\n";
}

std::string check_velligant_run(const std::string& screen, int array_dim,
                                const std::string& results_file_name)
{
    std::string date = banner_date(screen);
    EXPECT_TRUE(prints_lines(date, "%s", {DATE_TEXT_PATTERN})) << screen;
    std::string head = expected_head(date, array_dim, results_file_name) +
                       "Test                        Passes   Secs     MOPS     MB/S    Result\n\n";
    EXPECT_EQ(screen.substr(0, head.size()), head);
    std::vector<std::string> lines = split_lines(screen.substr(head.size()));
    EXPECT_GE(lines.size(), 11u) << screen;
    std::string block = head;
    // The second bound keeps a short screen from being indexed past its end; the count above has
    // already failed then.
    for (std::size_t t = 0; t < 11 && t < lines.size(); ++t) {
        check_test_line(lines[t], test_lines[t], array_dim);
        block += lines[t] + "\n";
    }
    return block;
}
