// Line-by-line checks of drossmere's screen and results file.
#include "drossmere_checks.h"

#include "program_runner.h"
#include "text_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

namespace
{

const int sizes[10] = {250, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000};

struct form_text {
    const char* label;
    int elements_per_n;
    int bytes_per_element;
};

const form_text forms[9] = {
    {"s=s+x[m]*y[m]    Dbl ", 1, 16}, {"s=s+x[m]*y[m]    Sng ", 2, 8}, {"s=s+x[m]+y[m]    Int ", 2, 8},
    {"x[m]=x[m]+y[m]   Dbl ", 1, 16}, {"x[m]=x[m]+y[m]   Sng ", 2, 8}, {"x[m]=x[m]+y[m]   Int ", 2, 8},
    {"x[m]=y[m]        Dbl ", 1, 8},  {"x[m]=y[m]        Sng ", 2, 4}, {"x[m]=y[m]        Int ", 2, 4},
};

const std::string date = "(" + DATE_TEXT_PATTERN + ")";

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
    float s = 0.0f;
    for (long p = 0; p < passes; ++p) {
        s = static_cast<float>(static_cast<double>(s) + count);
    }
    return s;
}

double expected_result(int form, int n, int count, long passes)
{
    switch (form) {
    case 0:
        return static_cast<double>(n) * passes;
    case 1:
        return single_sum(count, passes);
    case 4:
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

std::vector<double> check_drossmere_screen(const std::string& screen, std::string& start_date,
                                           std::string& end_date)
{
    std::vector<std::string> lines = split_lines(screen);
    std::vector<double> rates;
    std::smatch match;
    if (lines.size() != 98) {
        ADD_FAILURE() << "screen has " << lines.size() << " lines:\n" << screen;
        return rates;
    }
    EXPECT_EQ(lines[0], "");
    const std::regex banner("   Memory Reading Speed Test OS/2 Version 1 " + date);
    EXPECT_TRUE(std::regex_match(lines[1], match, banner)) << lines[1];
    start_date = match.size() > 1 ? match[1].str() : "";
    EXPECT_EQ(lines[2], " Test                  Passes             Bytes  Secs   MB/Sec       Result");
    EXPECT_EQ(lines[3], "");

    const std::regex figures(number_field(8, 0) + " x " + number_field(6, 0) + " " + number_field(7, 0) +
                             " " + number_field(5, 2) + " " + number_field(8, 2) + " " + number_field(15, 0));
    for (int s = 0; s < 10; ++s) {
        for (int f = 0; f < 9; ++f) {
            const std::string& line = lines[4 + 9 * s + f];
            int n = sizes[s];
            int count = forms[f].elements_per_n * n;
            std::string rest = line.substr(std::min<std::size_t>(21, line.size()));
            long passes = 0;
            int printed_count = 0, bytes = 0;
            double t = 0, rate = 0, result = 0;
            bool laid_out = line.compare(0, 21, forms[f].label) == 0 && std::regex_match(rest, figures) &&
                            std::sscanf(rest.c_str(), "%ld x %d %d %lf %lf %lf", &passes, &printed_count,
                                        &bytes, &t, &rate, &result) == 6;
            if (!laid_out) {
                ADD_FAILURE() << "line " << 4 + 9 * s + f << " is not form " << f + 1 << " at n = " << n
                              << ": " << line;
                return {};
            }
            EXPECT_EQ(printed_count, count) << line;
            EXPECT_EQ(bytes, 16 * n) << line;
            EXPECT_GE(t, 4.0) << line;
            double bytes_read = static_cast<double>(count) * passes * forms[f].bytes_per_element;
            EXPECT_NEAR(rate, bytes_read * 1e-6 / t, 0.006) << line;
            EXPECT_EQ(result, expected_result(f, n, count, passes)) << line;
            rates.push_back(rate);
        }
    }
    EXPECT_EQ(lines[94], "");
    EXPECT_TRUE(std::regex_match(lines[95], match, std::regex("  End of test " + date))) << lines[95];
    end_date = match.size() > 1 ? match[1].str() : "";
    EXPECT_EQ(lines[96], "");
    EXPECT_EQ(lines[97], "Press any key");
    return rates;
}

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

    std::string rate_field = number_field(7, 1);
    std::string nine_rates;
    for (int f = 0; f < 9; ++f) {
        nine_rates += rate_field;
    }
    const std::regex rate_line(nine_rates);
    for (int s = 0; s < 10; ++s) {
        const std::string& line = lines[9 + s];
        std::string bytes = printed("%8d", 16 * sizes[s]);
        std::smatch match;
        std::string rest = line.substr(std::min(bytes.size() + 1, line.size()));
        ASSERT_TRUE(line.compare(0, bytes.size() + 1, bytes + " ") == 0 &&
                    std::regex_match(rest, match, rate_line))
            << line;
        for (int f = 0; f < 9; ++f) {
            // The same rate as on the screen, printed with one decimal instead of two.
            EXPECT_NEAR(std::stod(match[f + 1].str()), rates[9 * s + f], 0.0551) << line;
        }
    }
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "                End of test " + end_date);
    EXPECT_EQ(lines[21] + lines[22] + lines[23], "");
    EXPECT_EQ(text.substr(text.size() - 4), "\n\n\n\n");
}
