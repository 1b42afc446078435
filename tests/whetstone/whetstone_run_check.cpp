// Checks of a whole Whetstone run: the screen and the results block, each as the lines the
// program prints, then the figures they hold and their agreement.
#include "whetstone_run_check.h"

#include "format_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

const std::string SCREEN_HEAD = "\n %s Precision C/C++ Whetstone Benchmark\n\n"
                                "No run time input data\n\n"
                                "Calibrate\n";
// A calibration round: its seconds and the pass count it used.
const std::string ROUND = "%11.2f Seconds %10.0lf   Passes (x 100)\n";

const std::string CLOSING = "\n"
                            "A new results file will have been created in the same directory as the\n"
                            ".EXE files if one did not already exist. If you made a mistake on input, \n"
                            "you can use a text editor to correct it, delete the results or copy \n"
                            "them to a different file name. If you intend to run multiple tests you\n"
                            "you may wish to rename WHETS.TXT with a more informative title.\n\n"
                            "Please submit feedback and results files%s\n"
                            "%s\n\n";

// The screen of a run without questions, with its calibration rounds. The fragments of its
// %s fields, in order: the precision word twice, the build description, the eight titles.
std::string screen_format(std::size_t rounds)
{
    std::string format = SCREEN_HEAD + repeated_line(ROUND, rounds) +
                         "\nUse %d  passes (x 100)\n"
                         "\n          %s Precision C/C++ Whetstone Benchmark"
                         "\n                  %s"
                         "\n                  %s\n"
                         "\nLoop content                  Result              MFLOPS      MOPS   Seconds\n\n";
    for (int module = 1; module <= 8; ++module) {
        format += "%s %24.17f    ";
        format += is_mflops_module(module) ? " %9.3f          %9.3f\n" : "           %9.3f%9.3f\n";
    }
    // The closing text follows at once: a zero check sum would put "Wrong answer  " before it.
    return format + "\nMWIPS            " + "%39.3f%19.3f\n\n" + CLOSING;
}

// The one block of Whets.txt. The fragments of its %s fields, in order: the precision word,
// the eleven configuration lines (the nine rows and the build description), the eight titles.
std::string results_format()
{
    std::string separator = std::string(17, '-') + " " + std::string(29, '-');
    for (int group = 0; group < 9; ++group) {
        separator += " " + std::string(9, '-');
    }
    std::string format = separator + "\n" +
                         "Whetstone %s  Precision Benchmark in C/C++\n\n"
                         "Month run         %d/%d\n"
                         "PC model          %s\n"
                         "CPU               %s\n"
                         "Clock MHz         %s\n"
                         "Cache             %s\n"
                         "H/W Options       %s\n"
                         "OS/DOS            %s\n"
                         "Compiler          %s\n"
                         "OptLevel          %s\n"
                         "Run by            %s\n"
                         "From              %s\n"
                         "E-mail address    %s\n\n"
                         "Loop content                   Result              MFLOPS      MOPS   Seconds\n\n";
    for (int module = 1; module <= 8; ++module) {
        format += "%s  %24.17f   ";
        format += is_mflops_module(module) ? "  %9.3f           %9.3f\n" : "            %9.3f %9.3f\n";
    }
    const std::string lead = "Results  to  load  to  spreadsheet             ";
    return format + "\nMWIPS             " + "%39.3f%20.3f\n\n" + lead +
           "     MWIPS   Mflops1   Mflops2   Mflops3   Cosmops   Expmops  Fixpmops    Ifmops    Eqmops\n" +
           lead + " %9.3f %9.3f %9.3f" + " %9.3f %9.3f %9.3f" + " %9.3f %9.3f %9.3f\n\n";
}

// A module's figures as printed, each field with its blanks.
struct module_figures {
    printed_field result, rate, seconds;
};

// A rate or a time: a number, not below zero.
void expect_figure(const printed_field& figure)
{
    EXPECT_TRUE(std::isfinite(figure.number()) && figure.number() >= 0) << figure.text;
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
    const std::string word = text_pattern(build.precision_word);
    const std::string compiler = text_pattern(SUITE_COMPILER_TEXT);
    const std::string optimisation = build.optimised ? "-O2 .+" : text_pattern("   No optimisation");
    std::vector<std::string> titles_in_order;
    for (int module = 1; module <= 8; ++module) {
        titles_in_order.push_back(text_pattern(titles[module]));
    }

    /* --- the screen and the block, line by line --- */
    // At least one round: when the first is not the format, the match says so at its line.
    const std::size_t rounds = std::max<std::size_t>(1, repeats_of_line(screen, SCREEN_HEAD, ROUND));
    std::vector<std::string> screen_strings = {word, word, compiler, optimisation};
    screen_strings.insert(screen_strings.end(), titles_in_order.begin(), titles_in_order.end());
    std::vector<printed_field> on_screen;
    const ::testing::AssertionResult screen_matches =
        prints_lines(screen, screen_format(rounds), screen_strings, &on_screen);
    EXPECT_TRUE(screen_matches) << screen;
    // A run without questions writes the initial fields: rows 1 to 8 empty, one blank in row 0.
    std::vector<std::string> file_strings = {word, "", "", "", "", "", ""}; // the title, rows 1 to 6
    file_strings.insert(file_strings.end(), {compiler, optimisation, "", "", " "});
    file_strings.insert(file_strings.end(), titles_in_order.begin(), titles_in_order.end());
    std::vector<printed_field> in_file;
    const ::testing::AssertionResult file_matches =
        prints_lines(results_text, results_format(), file_strings, &in_file);
    EXPECT_TRUE(file_matches) << results_text;
    if (!screen_matches || !file_matches) {
        return;
    }
    // Every figure in its columns: each line as long as its format at the fields' widths.
    EXPECT_TRUE(fit_their_widths(on_screen));
    EXPECT_TRUE(fit_their_widths(in_file));

    /* --- screen: calibration rounds and the scaled count --- */
    field_reader screen_fields(on_screen);
    screen_fields.skip(); // the precision word
    EXPECT_LE(rounds, 10u);
    long passes = 0;
    double seconds = 0;
    for (std::size_t round = 0; round < rounds; ++round) {
        EXPECT_LE(seconds, 2.0) << "a round after one over 2 s: round " << round + 1;
        seconds = screen_fields.next().number();
        const long round_passes = static_cast<long>(screen_fields.next().integer());
        EXPECT_EQ(round_passes, round == 0 ? 1 : passes * 5) << "round " << round + 1;
        passes = round_passes;
    }
    // The last round took more than 2 s; its time is shown rounded to 0.01 s, and in the
    // single-precision builds a difference of two float readings can lie just above 2.00.
    EXPECT_TRUE(seconds >= 2.0 || rounds == 10) << "calibration ended early";
    const long use = static_cast<long>(screen_fields.next().integer());
    // Scaled to 100 s from the last round (whose time is shown rounded to 0.01 s).
    EXPECT_NEAR(use, std::max(1.0, std::floor(100.0 * passes / seconds)), 1 + 0.003 * use);
    screen_fields.skip(); // the precision word
    const std::string screen_compiler = screen_fields.next().text;
    const std::string screen_optimisation = screen_fields.next().text;

    /* --- screen: the eight module lines and the rating --- */
    module_figures screen_modules[9];
    double seconds_sum = 0;
    for (int module = 1; module <= 8; ++module) {
        screen_fields.skip(); // the title
        module_figures& m = screen_modules[module];
        m.result = screen_fields.next();
        m.rate = screen_fields.next();
        m.seconds = screen_fields.next();
        EXPECT_TRUE(std::isfinite(m.result.number())) << m.result.text;
        expect_figure(m.rate);
        expect_figure(m.seconds);
        if (!build.results[module - 1].empty()) {
            EXPECT_EQ(m.result.text, build.results[module - 1]) << "N" << module;
        }
        seconds_sum += m.seconds.number();
    }
    const printed_field screen_rating = screen_fields.next();
    const printed_field screen_total = screen_fields.next();
    EXPECT_NEAR(screen_total.number(), seconds_sum, 0.01);
    EXPECT_NEAR(screen_rating.number(), use * 100.0 / (screen_total.number() * 10.0),
                0.001 * screen_rating.number() + 0.001);

    /* --- results block: the date and the build description of the screen --- */
    field_reader file_fields(in_file);
    file_fields.skip(); // the precision word
    const printed_field month = file_fields.next();
    const printed_field year = file_fields.next();
    EXPECT_TRUE(month.integer() >= 1 && month.integer() <= 12) << month.text;
    EXPECT_TRUE(year.integer() >= 1000 && year.integer() <= 9999) << year.text;
    file_fields.skip(6); // rows 1 to 6
    EXPECT_EQ(file_fields.next().text, screen_compiler);
    EXPECT_EQ(file_fields.next().text, screen_optimisation);
    file_fields.skip(3); // rows 7, 8 and 0

    /* --- results block: the modules, the rating and the spreadsheet row as on the screen --- */
    module_figures file_modules[9];
    for (int module = 1; module <= 8; ++module) {
        file_fields.skip(); // the title
        module_figures& m = file_modules[module];
        m.result = file_fields.next();
        m.rate = file_fields.next();
        m.seconds = file_fields.next();
        EXPECT_EQ(m.result.text, screen_modules[module].result.text) << "N" << module;
        EXPECT_EQ(m.rate.text, screen_modules[module].rate.text) << "N" << module;
        EXPECT_EQ(m.seconds.text, screen_modules[module].seconds.text) << "N" << module;
    }
    EXPECT_EQ(file_fields.next().unpadded(), screen_rating.unpadded());
    EXPECT_EQ(file_fields.next().unpadded(), screen_total.unpadded());
    EXPECT_EQ(file_fields.next().unpadded(), screen_rating.unpadded()) << "the row's MWIPS";
    const int order[8] = {1, 2, 6, 5, 8, 4, 3, 7};
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(file_fields.next().text, file_modules[order[column]].rate.text)
            << "column " << column + 2 << " is N" << order[column];
    }
}
