// Line-by-line checks of drossmere's screen and results file.
#include "drossmere_checks.h"

#include "format_pattern.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

// Values of n in the order the program steps through them. Both checks index by position here, and
// a size's byte column is 16 * n: 250 gives 4000, 128000 gives 2048000.
const int sizes[10] = {250, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000};

// Elements per n times bytes per element gives the bytes credited per n in one pass: 1 * 16 or 2 *
// 8 for the sums and updates, but 1 * 8 or 2 * 4 for the copies, where only one array counts.
struct form_text {
    const char* label;
    int elements_per_n;
    int bytes_per_element;
    const char* result; // the conversion of its result
};

const form_text forms[9] = {
    {"s=s+x[m]*y[m]    Dbl ", 1, 16, "%15.0f"}, {"s=s+x[m]*y[m]    Sng ", 2, 8, "%15.0f"},
    {"s=s+x[m]+y[m]    Int ", 2, 8, "%15d"},    {"x[m]=x[m]+y[m]   Dbl ", 1, 16, "%15.0f"},
    {"x[m]=x[m]+y[m]   Sng ", 2, 8, "%15.0f"},  {"x[m]=x[m]+y[m]   Int ", 2, 8, "%15d"},
    {"x[m]=y[m]        Dbl ", 1, 8, "%15.0f"},  {"x[m]=y[m]        Sng ", 2, 4, "%15.0f"},
    {"x[m]=y[m]        Int ", 2, 4, "%15d"},
};

const std::string date = DATE_TEXT_PATTERN;

std::string printed(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The single-precision sum of form 2 after a number of passes over `count` ones: the pass
// sum is exact in double and rounded to single precision once a pass.
double single_sum(int count, long passes)
{
    // Multiplying count by passes would miss the rounding. With count 500 the sum is exact up to
    // 2^26; from there floats lie 8 apart, 500 is no multiple of 8, and each addition rounds.
    float s = 0.0f;
    for (long p = 0; p < passes; ++p) {
        s = static_cast<float>(static_cast<double>(s) + count);
    }
    return s;
}

// Takes the form counted from 0, while the failure messages count from 1. The integer forms 2 and
// 5 and the double update 3 fall to the default, a result equal to the pass count.
double expected_result(int form, int n, int count, long passes)
{
    switch (form) {
    case 0:
        return static_cast<double>(n) * passes;
    case 1:
        return single_sum(count, passes);
    case 4:
        // A float raised by 1 each pass sticks at 2^24 = 16777216, because 16777217 has no
        // single-precision value and rounds back.
        return std::min(passes, 16777216L);
    case 6:
        return n;
    case 7:
    case 8:
        return count;
    default:
        return passes;
    }
}

} // namespace

// Returns 90 rates, the nine forms of the first size first, and hands back both dates for the
// results file check. A wrong line count or an unmatched figure line yields an empty vector; other
// mismatches are only recorded.
std::vector<double> check_drossmere_screen(const std::string& screen, std::string& start_date,
                                           std::string& end_date)
{
    std::vector<std::string> lines = split_lines(screen);
    std::vector<double> rates;
    std::vector<printed_field> match;
    // Four heading lines, 10 * 9 figure lines and four closing lines; the fixed indices below
    // depend on this count.
    if (lines.size() != 98) {
        ADD_FAILURE() << "screen has " << lines.size() << " lines:\n" << screen;
        return rates;
    }
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(prints_lines(lines[1], "   Memory Reading Speed Test OS/2 Version 1 %s", {date}, &match));
    start_date = match.empty() ? "" : match[0].text;
    EXPECT_EQ(lines[2], " Test                  Passes             Bytes  Secs   MB/Sec       Result");
    EXPECT_EQ(lines[3], "");

    for (int s = 0; s < 10; ++s) {
        for (int f = 0; f < 9; ++f) {
            const std::string& line = lines[4 + 9 * s + f];
            int n = sizes[s];
            int count = forms[f].elements_per_n * n;
            // The label (no percent sign in it), then the figures.
            std::vector<printed_field> figures;
            ::testing::AssertionResult laid_out = prints_lines(
                line, std::string(forms[f].label) + "%8d x %6d %7d %5.2f %8.2f " + forms[f].result, {},
                &figures);
            if (!laid_out) {
                ADD_FAILURE() << "line " << 4 + 9 * s + f << " is not form " << f + 1 << " at n = " << n
                              << ": " << laid_out.message();
                return {};
            }
            long passes = static_cast<long>(figures[0].integer());
            long long printed_count = figures[1].integer(), bytes = figures[2].integer();
            double t = figures[3].number(), rate = figures[4].number(), result = figures[5].number();
            EXPECT_EQ(printed_count, count) << line;
            EXPECT_EQ(bytes, 16 * n) << line;
            EXPECT_GE(t, 4.0) << line;
            // The cast comes first so the product is formed in double and cannot overflow an
            // integer. For form 0 at n = 250, 1000000 passes in 4.00 s make 4e9 bytes, or 1000
            // MB/s.
            double bytes_read = static_cast<double>(count) * passes * forms[f].bytes_per_element;
            // Two printed decimals account for up to 0.005 of the difference.
            EXPECT_NEAR(rate, bytes_read * 1e-6 / t, 0.006) << line;
            EXPECT_EQ(result, expected_result(f, n, count, passes)) << line;
            rates.push_back(rate);
        }
    }
    EXPECT_EQ(lines[94], "");
    match.clear();
    EXPECT_TRUE(prints_lines(lines[95], "  End of test %s", {date}, &match));
    end_date = match.empty() ? "" : match[0].text;
    EXPECT_EQ(lines[96], "");
    EXPECT_EQ(lines[97], "Press any key");
    return rates;
}

// Needs the dates and rates from the screen check of the same run; an empty rates vector stops it
// at the size assertion.
void check_drossmere_results_file(const std::string& text, const std::string& start_date,
                                  const std::string& end_date, const std::vector<double>& rates)
{
    std::vector<std::string> lines = split_lines(text);
    ASSERT_EQ(lines.size(), 24u) << text;
    ASSERT_EQ(rates.size(), 90u);
    const char* head[9] = {
        "     Memory Reading Speed Test OS/2 Version 1",
        "",
        nullptr, // start of test
        "",
        "",
        "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]",
        "   Bytes    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   Int",
        "    Used    MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S",
        "",
    };
    for (int i = 0; i < 9; ++i) {
        if (head[i] != nullptr) {
            EXPECT_EQ(lines[i], head[i]);
        }
    }
    EXPECT_EQ(lines[2], "               Start of test " + start_date);

    for (int s = 0; s < 10; ++s) {
        const std::string& line = lines[9 + s];
        std::vector<printed_field> match;
        // The byte count goes into the pattern as literal text, leaving nine conversions, so
        // match[f] belongs to form f.
        ASSERT_TRUE(prints_lines(
            line, printed("%8d", 16 * sizes[s]) + " %7.1f%7.1f%7.1f%7.1f%7.1f%7.1f%7.1f%7.1f%7.1f", {},
            &match));
        for (int f = 0; f < 9; ++f) {
            // The same rate as on the screen, printed with one decimal instead of two.
            EXPECT_NEAR(match[f].number(), rates[9 * s + f], 0.0551) << line;
        }
    }
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "                End of test " + end_date);
    EXPECT_EQ(lines[21] + lines[22] + lines[23], "");
    // The newline ending the date line plus three blank lines, checked on the raw text.
    EXPECT_EQ(text.substr(text.size() - 4), "\n\n\n\n");
}
