// Checks of a whole Whetstone run: screen lines, the results block and their agreement.
#include "whetstone_run_check.h"

#include "program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <utility>

namespace
{

std::string printed_result(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%24.17f", value);
    return text;
}

const char* const titles[9] = {"",
                               "N1 floating point",
                               "N2 floating point",
                               "N3 if then else  ",
                               "N4 fixed point   ",
                               "N5 sin,cos etc.  ",
                               "N6 floating point",
                               "N7 assignments   ",
                               "N8 exp,sqrt etc. "};

bool is_mflops_module(int module)
{
    return module == 1 || module == 2 || module == 6;
}

// One module's figures as printed, each field with its blanks.
struct module_figures {
    std::string result, rate, seconds;
};

const std::regex result_field(R"( *-?[0-9]+\.[0-9]{17})");
const std::regex figure_field(R"( *[0-9]+\.[0-9]{3})");

// Parses a module line of the screen (file_form false) or of the results file.
bool parse_module_line(const std::string& line, int module, bool file_form, module_figures& figures)
{
    static const std::regex screen_mflops(R"((.{17}) (.{24})     (.{9}) {10}(.{9}))");
    static const std::regex screen_mops(R"((.{17}) (.{24}) {15}(.{9})(.{9}))");
    static const std::regex file_mflops(R"((.{17})  (.{24}) {5}(.{9}) {11}(.{9}))");
    static const std::regex file_mops(R"((.{17})  (.{24}) {15}(.{9}) (.{9}))");
    const std::regex& form = file_form ? (is_mflops_module(module) ? file_mflops : file_mops)
                                       : (is_mflops_module(module) ? screen_mflops : screen_mops);
    std::smatch m;
    if (!std::regex_match(line, m, form)) {
        ADD_FAILURE() << "module line " << module << ": \"" << line << "\"";
        return false;
    }
    EXPECT_EQ(m[1].str(), titles[module]);
    EXPECT_TRUE(std::regex_match(m[2].str(), result_field)) << line;
    EXPECT_TRUE(std::regex_match(m[3].str(), figure_field)) << line;
    EXPECT_TRUE(std::regex_match(m[4].str(), figure_field)) << line;
    figures = {m[2].str(), m[3].str(), m[4].str()};
    return true;
}

std::string trimmed(const std::string& field)
{
    return field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

} // namespace

const std::vector<whetstone_build>& whetstone_builds()
{
    static const std::vector<whetstone_build> builds = {
        {"pannikplain",
         "Single",
         false,
         {printed_result(float(-1.12475026)), printed_result(float(-1.12274754)), printed_result(1),
          printed_result(12), printed_result(float(0.499046594)), printed_result(float(0.999999881)),
          printed_result(3), printed_result(float(0.751108646))}},
        {"pannikfast", "Single", true, {"", "", "", "", "", "", "", ""}},
        {"pannikdoublefast",
         "Double",
         true,
         {printed_result(-1.123982556673919), printed_result(-1.1218707988928442), printed_result(1),
          printed_result(12), "", printed_result(0.9999998789080281), printed_result(3), ""}},
    };
    return builds;
}

void check_whetstone_run(const whetstone_build& build, const std::string& screen,
                         const std::string& results_text)
{
    const std::string word = build.precision_word;

    /* --- screen: banner, mode line, calibration rounds, scaled count --- */
    const std::string start =
        "\n " + word + " Precision C/C++ Whetstone Benchmark\n\nNo run time input data\n\nCalibrate\n";
    ASSERT_EQ(screen.substr(0, start.size()), start);
    const std::vector<std::string> lines = split_lines(screen.substr(start.size()));
    static const std::regex round_line(R"( *([0-9]+\.[0-9]{2}) Seconds +([0-9]+)   Passes \(x 100\))");
    std::size_t at = 0;
    long passes = 1;
    double seconds = 0;
    std::smatch m;
    for (; at < lines.size() && std::regex_match(lines[at], m, round_line); ++at) {
        EXPECT_LE(seconds, 2.0) << "a round after one over 2 s: " << lines[at];
        EXPECT_EQ(lines[at].size(), 47u) << lines[at];
        seconds = std::stod(m[1].str());
        EXPECT_EQ(std::stol(m[2].str()), at == 0 ? 1 : passes * 5) << lines[at];
        passes = std::stol(m[2].str());
    }
    ASSERT_GE(at, 1u);
    // The last round took more than 2 s; its time is shown rounded to 0.01 s, and in the
    // single-precision builds a difference of two float readings can lie just above 2.00.
    EXPECT_TRUE(seconds >= 2.0 || at == 10) << "calibration ended early";
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at], "");
    static const std::regex use_line(R"(Use ([0-9]+)  passes \(x 100\))");
    ASSERT_TRUE(std::regex_match(lines[at + 1], m, use_line)) << lines[at + 1];
    const long use = std::stol(m[1].str());
    // Scaled to 100 s from the last round (whose time is shown rounded to 0.01 s).
    EXPECT_NEAR(use, std::max(1.0, std::floor(100.0 * passes / seconds)), 1 + 0.003 * use);
    at += 2;

    /* --- screen: heading and the eight module lines --- */
    ASSERT_LT(at + 15, lines.size());
    EXPECT_EQ(lines[at], "");
    EXPECT_EQ(lines[at + 1], "          " + word + " Precision C/C++ Whetstone Benchmark");
    const std::string compiler_line = lines[at + 2];
    EXPECT_TRUE(std::regex_match(compiler_line, std::regex(" {18}GCC [0-9.]+ .+"))) << compiler_line;
    const std::regex optimisation(build.optimised ? " {18}-O2 .+" : " {21}No optimisation");
    EXPECT_TRUE(std::regex_match(lines[at + 3], optimisation)) << lines[at + 3];
    EXPECT_EQ(lines[at + 4], "");
    EXPECT_EQ(lines[at + 5], "Loop content                  Result              MFLOPS      MOPS   Seconds");
    EXPECT_EQ(lines[at + 6], "");
    at += 7;
    module_figures on_screen[9];
    double seconds_sum = 0;
    for (int module = 1; module <= 8; ++module, ++at) {
        EXPECT_EQ(lines[at].size(), 75u) << lines[at];
        if (parse_module_line(lines[at], module, false, on_screen[module])) {
            if (!build.results[module - 1].empty()) {
                EXPECT_EQ(on_screen[module].result, build.results[module - 1]) << lines[at];
            }
            seconds_sum += std::stod(on_screen[module].seconds);
        }
    }
    EXPECT_EQ(lines[at], "");
    static const std::regex screen_mwips(R"(MWIPS {12}(.{39})(.{19}))");
    ASSERT_TRUE(std::regex_match(lines[at + 1], m, screen_mwips)) << lines[at + 1];
    const std::string screen_rating = trimmed(m[1].str());
    const std::string screen_total = trimmed(m[2].str());
    EXPECT_NEAR(std::stod(screen_total), seconds_sum, 0.01);
    EXPECT_NEAR(std::stod(screen_rating), use * 100.0 / (std::stod(screen_total) * 10.0),
                0.001 * std::stod(screen_rating) + 0.001);
    EXPECT_EQ(screen.find("Wrong answer"), std::string::npos);
    EXPECT_NE(screen.find("you may wish to rename WHETS.TXT with a more informative title.\n\n"),
              std::string::npos);

    /* --- results block: head --- */
    const std::vector<std::string> file = split_lines(results_text);
    ASSERT_GE(file.size(), 30u);
    std::string separator = std::string(17, '-') + " " + std::string(29, '-');
    for (int group = 0; group < 9; ++group) {
        separator += " " + std::string(9, '-');
    }
    EXPECT_EQ(file[0], separator);
    EXPECT_EQ(file[1], "Whetstone " + word + "  Precision Benchmark in C/C++");
    EXPECT_EQ(file[2], "");
    EXPECT_TRUE(std::regex_match(file[3], std::regex("Month run {9}([1-9]|1[0-2])/[0-9]{4}"))) << file[3];
    EXPECT_EQ(file[10], "Compiler          " + compiler_line.substr(18));
    EXPECT_EQ(file[11].substr(0, 18), "OptLevel          ");
    EXPECT_TRUE(
        std::regex_match(file[11].substr(18), std::regex(build.optimised ? "-O2 .+" : "   No optimisation")));
    // A run without questions writes the initial fields: empty rows as their padded labels.
    const std::pair<int, const char*> empty_rows[] = {{4, "PC model"}, {5, "CPU"},         {6, "Clock MHz"},
                                                      {7, "Cache"},    {8, "H/W Options"}, {9, "OS/DOS"},
                                                      {12, "Run by"},  {13, "From"}};
    for (const auto& row : empty_rows) {
        EXPECT_EQ(file[row.first], std::string(row.second) + std::string(18 - std::strlen(row.second), ' '));
    }
    EXPECT_EQ(file[14], "E-mail address     ");
    EXPECT_EQ(file[15], "");

    /* --- results block: table, MWIPS and spreadsheet lines --- */
    EXPECT_EQ(file[16], "Loop content                   Result              MFLOPS      MOPS   Seconds");
    EXPECT_EQ(file[17], "");
    module_figures in_file[9];
    for (int module = 1; module <= 8; ++module) {
        const std::string& line = file[17 + module];
        EXPECT_EQ(line.size(), 77u) << line;
        if (parse_module_line(line, module, true, in_file[module])) {
            EXPECT_EQ(in_file[module].result, on_screen[module].result) << line;
            EXPECT_EQ(in_file[module].rate, on_screen[module].rate) << line;
            EXPECT_EQ(in_file[module].seconds, on_screen[module].seconds) << line;
        }
    }
    EXPECT_EQ(file[26], "");
    static const std::regex file_mwips(R"(MWIPS {13}(.{39})(.{20}))");
    ASSERT_TRUE(std::regex_match(file[27], m, file_mwips)) << file[27];
    EXPECT_EQ(trimmed(m[1].str()), screen_rating);
    EXPECT_EQ(trimmed(m[2].str()), screen_total);
    EXPECT_EQ(file[28], "");
    const std::string lead = "Results  to  load  to  spreadsheet             ";
    ASSERT_EQ(lead.size(), 47u);
    EXPECT_EQ(
        file[29],
        lead + "     MWIPS   Mflops1   Mflops2   Mflops3   Cosmops   Expmops  Fixpmops    Ifmops    Eqmops");
    ASSERT_EQ(file.size(), 32u) << "one block, ended by an empty line";
    const std::string& row = file[30];
    ASSERT_EQ(row.size(), 47u + 9 * 10) << row;
    EXPECT_EQ(row.substr(0, 47), lead);
    const int order[8] = {1, 2, 6, 5, 8, 4, 3, 7};
    EXPECT_EQ(trimmed(row.substr(47, 10)), screen_rating);
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(row.substr(47 + 10 * (column + 1), 10), " " + in_file[order[column]].rate)
            << "column " << column + 2 << " is N" << order[column];
    }
    EXPECT_EQ(file[31], "");
}
