// Dhrystone programs end to end, in fresh folders: runs without questions (screen and every
// line of the results block), a run with questions under a terminal, a folder that cannot
// be written, and the 2.1 refusal of a short measurement. Built for the full label, it runs
// only the first of these, with the real programs.
#include "format_pattern.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

struct program_case {
    const char* name;
    bool version_2_1;
    bool optimised;
};

const program_case programs[] = {
    {"corvelplain", false, false},
    {"corvelfast", false, true},
    {"ostrelplain", true, false},
    {"ostrelfast", true, true},
};

#if defined(DHRY_FULL_RUNS)
// The real programs at their real length.
std::string program_under_test(const char* name)
{
    return program_path(name);
}
constexpr int DEADLINE_SECONDS = 240;
#else
std::string program_under_test(const char* name)
{
    return quick_program_path(name);
}
constexpr int DEADLINE_SECONDS = 60;
#endif

// The screen of a run without questions up to its calibration passes; its %s fields print
// the build description.
std::string screen_head(const program_case& p)
{
    return std::string("\n") +
           (p.version_2_1 ? "Dhrystone Benchmark, Version 2.1 (Language: C or C++)\n"
                          : "Dhrystone Benchmark, Version 1.1 (Language: C or C++)\n") +
           "\n"
           "No run time input data\n\n"
           "Compiler        %s\n"
           "Optimisation    %s\n" +
           (p.version_2_1 ? "Register option not selected\n\n" : "\n");
}

// A calibration pass: its runs and its seconds.
const std::string PASS = "%12.0f runs %6.2f seconds \n";

const std::string SCREEN_FIGURES = "Microseconds for one run through Dhrystone: %12.2lf \n"
                                   "Dhrystones per Second:                      %10.0lf \n"
                                   "VAX  MIPS rating =                          %12.2lf \n"
                                   "\n";

const std::string FILE_FIGURES = "Microseconds 1 loop:  %12.2lf\n"
                                 "Dhrystones / second:  %10.0lf\n"
                                 "VAX MIPS rating:      %12.2lf\n\n";

const std::string CLOSING = "\n"
                            "A new results file will have been created in the same directory as the\n"
                            ".EXE files if one did not already exist. If you made a mistake on input, \n"
                            "you can use a text editor to correct it, delete the results or copy \n"
                            "them to a different file name. If you intend to run multiple tests you\n"
                            "you may wish to rename DHRY.TXT with a more informative title.\n\n"
                            "Please submit feedback and results files%s\n"
                            "%s\n\n";

const std::string OK = text_pattern("O.K.  ");

// One item of the 2.1 final values: its label and value format on the screen and in the
// file, and the value printed after its verdict. A record's pointer has no verdict ("").
struct final_value {
    std::string screen, file, expected;
};

// The items after a last pass of `runs` runs (only the expected value of Arr_2_Glob8/7
// depends on them, not the formats).
std::vector<final_value> final_values(long long runs)
{
    return {
        {"Int_Glob:      %s%d  ", "Int_Glob:      %s%d\n", "5"},
        {"Bool_Glob:     %s%d\n", "Bool_Glob:     %s%d\n", "1"},
        {"Ch_1_Glob:     %s%c  ", "Ch_1_Glob:     %s%c\n", "A"},
        {"Ch_2_Glob:     %s%c\n", "Ch_2_Glob:     %s%c\n", "B"},
        {"Arr_1_Glob[8]: %s%d  ", "Arr_1_Glob[8]: %s%d\n", "7"},
        {"Arr_2_Glob8/7: %s%10d\n", "Arr_2_Glob8/7: %s%10d\n", std::to_string(runs + 10)},
        {"Ptr_Glob->              Ptr_Comp:       *    %" PRIdPTR "\n",
         "Ptr_Glob->  \n  Ptr_Comp:       *  %" PRIdPTR "\n", ""},
        {"  Discr:       %s%d  ", "  Discr:       %s%d\n", "0"},
        {"Enum_Comp:     %s%d\n", "  Enum_Comp:   %s%d\n", "2"},
        {"  Int_Comp:    %s%d ", "  Int_Comp:    %s%d\n", "17"},
        {"Str_Comp:      %s%s\n", "  Str_Comp:    %s%s\n", "DHRYSTONE PROGRAM, SOME STRING"},
        {"Next_Ptr_Glob->         Ptr_Comp:       *    %" PRIdPTR " same as above\n",
         "Next_Ptr_Glob-> \n  Ptr_Comp:       *  %" PRIdPTR " same as above\n", ""},
        {"  Discr:       %s%d  ", "  Discr:       %s%d\n", "0"},
        {"Enum_Comp:     %s%d\n", "  Enum_Comp:   %s%d\n", "1"},
        {"  Int_Comp:    %s%d ", "  Int_Comp:    %s%d\n", "18"},
        {"Str_Comp:      %s%s\n", "  Str_Comp:    %s%s\n", "DHRYSTONE PROGRAM, SOME STRING"},
        {"Int_1_Loc:     %s%d  ", "Int_1_Loc:     %s%d\n", "5"},
        {"Int_2_Loc:     %s%d\n", "Int_2_Loc:     %s%d\n", "13"},
        {"Int_3_Loc:     %s%d  ", "Int_3_Loc:     %s%d\n", "7"},
        {"Enum_Loc:      %s%d\n", "Enum_Loc:      %s%d\n", "1"},
        {"Str_1_Loc:                             %s%s\n", "Str_1_Loc:     %s%s\n",
         "DHRYSTONE PROGRAM, 1'ST STRING"},
        {"Str_2_Loc:                             %s%s\n", "Str_2_Loc:     %s%s\n",
         "DHRYSTONE PROGRAM, 2'ND STRING"},
    };
}

// The final values on the screen (file false) or in the file, and the fragments of their %s
// fields: every verdict "O.K.  ", every text the expected one.
std::string final_values_format(const std::vector<final_value>& values, bool file,
                                std::vector<std::string>& strings)
{
    std::string format = file ? "Final values         (* implementation-dependent):\n\n"
                              : "\nFinal values (* implementation-dependent):\n\n";
    for (const final_value& v : values) {
        format += file ? v.file : v.screen;
        if (!v.expected.empty()) {
            strings.push_back(OK);
        }
        if (v.screen.find("%s%s") != std::string::npos) {
            strings.push_back(text_pattern(v.expected));
        }
    }
    return format + (file ? "" : "\n");
}

// Reads the fields of the final values: each value the expected one; returns the pointers.
std::vector<std::string> expect_final_values(const std::vector<final_value>& values, field_reader& fields)
{
    std::vector<std::string> pointers;
    for (const final_value& v : values) {
        if (v.expected.empty()) {
            pointers.push_back(fields.next().text);
            continue;
        }
        fields.skip(); // the verdict
        EXPECT_EQ(fields.next().unpadded(), v.expected) << v.screen;
    }
    // Both records point to the second one, by its whole address, wider than 32 bits here.
    if (pointers.size() == 2) {
        EXPECT_EQ(pointers[0], pointers[1]);
        EXPECT_GT(std::strtoull(pointers[0].c_str(), nullptr, 10), 0xFFFFFFFFull);
    } else {
        ADD_FAILURE() << pointers.size() << " pointers";
    }
    return pointers;
}

struct pass_line {
    double runs, seconds;
};

// The calibration passes (at least one): the first has 10,000 runs, a pass under 0.1 s makes the next ten
// times as long, any other twice; the passes end at the first one over 5.0 s or after ten. A
// time printed as 0.10 or 5.00 may have been just under it.
std::vector<pass_line> expect_calibration(std::size_t count, field_reader& fields)
{
    std::vector<pass_line> passes;
    for (std::size_t i = 0; i < count; ++i) {
        const double runs = fields.next().number();
        passes.push_back({runs, fields.next().number()});
        EXPECT_GE(passes.back().seconds, 0.0);
    }
    EXPECT_EQ(passes[0].runs, 10000.0);
    EXPECT_LE(passes.size(), 10u);
    for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
        double seconds = passes[i].seconds;
        EXPECT_LE(seconds, 5.0) << "the calibration went on after a pass of " << seconds;
        double growth = passes[i + 1].runs / passes[i].runs;
        if (seconds < 0.1) {
            EXPECT_EQ(growth, 10.0) << "after pass " << i;
        } else if (seconds > 0.1) {
            EXPECT_EQ(growth, 2.0) << "after pass " << i;
        } else {
            EXPECT_TRUE(growth == 2.0 || growth == 10.0) << "after pass " << i;
        }
    }
    if (passes.size() < 10) {
        EXPECT_GE(passes.back().seconds, 5.0);
    }
    return passes;
}

// The three figures of the screen, checked against the last pass they come from.
std::vector<printed_field> expect_figures(field_reader& fields, const pass_line& last)
{
    std::vector<printed_field> figures = {fields.next(), fields.next(), fields.next()};
    const double rate = figures[1].number();
    EXPECT_NEAR(figures[0].number(), last.seconds * 1000000.0 / last.runs, 0.0051);
    EXPECT_NEAR(rate, last.runs / last.seconds, 0.5 + last.runs / last.seconds * 1e-9);
    EXPECT_NEAR(figures[2].number(), rate / 1757.0, 0.0051 + 0.5 / 1757.0);
    return figures;
}

// The results block's head up to its own lines: separator, title, date and the
// configuration lines at width 21. Its %s fields print the configuration rows and the build
// description, whose fragments configuration_strings gives.
std::string results_head(const program_case& p)
{
    return std::string("-------------------- -----------------------------------\n") +
           (p.version_2_1 ? "Dhrystone Benchmark  Version 2.1 (Language: C++)\n\n"
                          : "Dhrystone Benchmark  Version 1.1 (Language: C or C++)\n\n") +
           "Month run            %d/%d\n"
           "PC model             %s\n"
           "CPU                  %s\n"
           "Clock MHz            %s\n"
           "Cache                %s\n" +
           (p.version_2_1 ? "Options              %s\n" : "H/W Options          %s\n") +
           "OS/DOS               %s\n"
           "Compiler             %s\n"
           "OptLevel             %s\n"
           "Run by               %s\n"
           "From                 %s\n" +
           (p.version_2_1 ? "Mail                 %s\n\n" : "E-Mail address       %s\n\n");
}

// The answers in row order 0 to 8, each exactly as the block holds it.
std::vector<std::string> configuration_strings(const std::vector<std::string>& rows,
                                               const std::string& compiler, const std::string& optimisation)
{
    std::vector<std::string> strings;
    for (int row : {1, 2, 3, 4, 5, 6}) {
        strings.push_back(text_pattern(rows[static_cast<std::size_t>(row)]));
    }
    strings.push_back(compiler);
    strings.push_back(optimisation);
    for (int row : {7, 8, 0}) {
        strings.push_back(text_pattern(rows[static_cast<std::size_t>(row)]));
    }
    return strings;
}

// The build description as the program prints it.
const std::string COMPILER = text_pattern(SUITE_COMPILER_TEXT);

std::string optimisation_of(const program_case& p)
{
    return p.optimised ? "-O2 .*-ffp-contract=off" : text_pattern("   No optimisation");
}

// The date of the block: this month.
void expect_this_month(field_reader& fields)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(fields.next().integer(), local.tm_mon + 1);
    EXPECT_EQ(fields.next().integer(), local.tm_year + 1900);
}

class Dhrystone : public temp_directory_test
{
  protected:
    Dhrystone() { deadline_seconds_ = DEADLINE_SECONDS; }
    std::string results() const { return read_file(directory_ + "/Dhry.txt"); }
};

TEST_F(Dhrystone, RunWithoutQuestions)
{
    const std::vector<std::string> initial_rows = {" ", "", "", "", "", "", "", "", ""};
    for (const program_case& p : programs) {
        SCOPED_TRACE(p.name);
        remove((directory_ + "/Dhry.txt").c_str());
        batch_result run = run_batch({program_under_test(p.name), "N"}, in_directory());
        ASSERT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");

        /* --- the screen and the block, line by line --- */
        // At least one pass: when the first is not the format, the match says so at its line.
        const std::size_t pass_count =
            std::max<std::size_t>(1, repeats_of_line(run.out, screen_head(p), PASS));
        std::vector<std::string> screen_strings = {COMPILER, optimisation_of(p)};
        std::string screen = screen_head(p) + repeated_line(PASS, pass_count);
        if (p.version_2_1) {
            screen += final_values_format(final_values(0), false, screen_strings);
        } else {
            screen += "\nArray2Glob8/7: %s%12.0f\n"
                      "\n";
            screen_strings.push_back(OK);
        }
        screen += SCREEN_FIGURES + CLOSING;
        std::vector<printed_field> on_screen;
        const ::testing::AssertionResult screen_matches =
            prints_lines(run.out, screen, screen_strings, &on_screen);
        EXPECT_TRUE(screen_matches) << run.out;

        std::vector<std::string> file_strings =
            configuration_strings(initial_rows, COMPILER, optimisation_of(p));
        std::string block = results_head(p);
        if (p.version_2_1) {
            block += final_values_format(final_values(0), true, file_strings) + "\n%s\n\n";
            file_strings.push_back(text_pattern("Register option      Not selected."));
        } else {
            block += "Array2Glob8/7: %s%10d\n\n";
            file_strings.push_back(OK);
        }
        block += FILE_FIGURES;
        std::vector<printed_field> in_file;
        const std::string text = results();
        const ::testing::AssertionResult file_matches = prints_lines(text, block, file_strings, &in_file);
        EXPECT_TRUE(file_matches) << text;
        if (!screen_matches || !file_matches) {
            continue;
        }
        EXPECT_TRUE(fit_their_widths(on_screen));
        EXPECT_TRUE(fit_their_widths(in_file));

        /* --- screen: passes, check values and figures --- */
        field_reader screen_fields(on_screen);
        const std::string compiler = screen_fields.next().text;
        const std::string optimisation = screen_fields.next().text;
        const std::vector<pass_line> passes = expect_calibration(pass_count, screen_fields);
        const auto runs = static_cast<long long>(passes.back().runs);
        std::vector<std::string> pointers;
        if (p.version_2_1) {
            pointers = expect_final_values(final_values(runs), screen_fields);
        } else {
            screen_fields.skip(); // the verdict
            EXPECT_EQ(screen_fields.next().unpadded(), std::to_string(runs + 10));
        }
        const std::vector<printed_field> figures = expect_figures(screen_fields, passes.back());

        /* --- results block: the date, and the screen's build description, values and figures --- */
        field_reader file_fields(in_file);
        expect_this_month(file_fields);
        file_fields.skip(6); // rows 1 to 6
        EXPECT_EQ(file_fields.next().text, compiler);
        EXPECT_EQ(file_fields.next().text, optimisation);
        file_fields.skip(3); // rows 7, 8 and 0
        if (p.version_2_1) {
            EXPECT_EQ(expect_final_values(final_values(runs), file_fields), pointers);
            file_fields.skip(); // the register option
        } else {
            file_fields.skip(); // the verdict
            EXPECT_EQ(file_fields.next().unpadded(), std::to_string(runs + 10));
        }
        // The screen's figures in the same widths.
        for (const printed_field& figure : figures) {
            EXPECT_EQ(file_fields.next().text, figure.text) << figure.conversion;
        }
    }
}

#if !defined(DHRY_FULL_RUNS)
TEST_F(Dhrystone, RunWithQuestionsUnderATerminal)
{
    const std::vector<std::string> answers = {"ada@example.org",
                                              "Acme Tower 9",
                                              "K7 800",
                                              "800",
                                              "256 KB",
                                              "VIA KT133, AGP",
                                              "Linux 6.1",
                                              "Ada Byron",
                                              "Analytical Engines, London"};
    const char* const prompts[] = {
        "PC Supplier/model     ? ", "CPU chip              ? ", "Clock MHz             ? ",
        "Cache size            ? ", "Chipset & H/W options ? ", "OS/DOS version        ? ",
        "Your name             ? ", "Company/Location      ? ", "E-mail address        ? "};
    const int rows_in_order[] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    for (const program_case& p : {programs[1], programs[2]}) {
        SCOPED_TRACE(p.name);
        remove((directory_ + "/Dhry.txt").c_str());
        terminal_session session({quick_program_path(p.name)}, in_directory());
        ASSERT_TRUE(session.wait_for("With run time input data\n\n"));
        // The dialogue follows the figures.
        ASSERT_TRUE(session.wait_for("Microseconds for one run through Dhrystone: ", 30000));
        ASSERT_TRUE(session.wait_for("VAX  MIPS rating =  "));
        ASSERT_TRUE(
            session.wait_for("Enter the following which will be added with results to file DHRY.TXT\n"));
        for (int i = 0; i < 9; ++i) {
            ASSERT_TRUE(session.wait_for(prompts[i])) << prompts[i];
            session.send_line(answers[static_cast<std::size_t>(rows_in_order[i])]);
        }
        ASSERT_TRUE(session.wait_for("you may wish to rename DHRY.TXT with a more informative title.\n\n"));
        ASSERT_TRUE(session.wait_for("Press any key to exit\n"));
        ASSERT_TRUE(session.press_key());
        ASSERT_TRUE(session.wait_for("\nIf this is displayed you must close the window in the normal way\n"));
        EXPECT_EQ(session.wait_exit(), 0);

        EXPECT_TRUE(begins_with_lines(results(), results_head(p),
                                      configuration_strings(answers, COMPILER, optimisation_of(p))))
            << results();
    }
}

TEST_F(Dhrystone, FolderThatCannotBeWritten)
{
    ASSERT_EQ(chmod(directory_.c_str(), 0555), 0);
    run_options options = in_directory();
    options.unprivileged = true;
    for (const program_case& p : programs) {
        SCOPED_TRACE(p.name);
        batch_result run = run_batch({quick_program_path(p.name), "N"}, options);
        EXPECT_EQ(run.out, "Can not open Dhry.txt\n\nPress any key\n");
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_FALSE(file_exists(directory_ + "/Dhry.txt"));
    }
    chmod(directory_.c_str(), 0755);
}

// Every pass lasts 1.00 s: ten passes, the tenth measured, and too short to report.
TEST_F(Dhrystone, ShortMeasurementOfVersion21IsRefused)
{
    batch_result run = run_batch({quick_program_path("ostrelplain_one_second_passes"), "N"}, in_directory());
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 0);
    const program_case plain_kernels = programs[2];
    std::vector<std::string> strings = {COMPILER, optimisation_of(plain_kernels)};
    const std::string screen = screen_head(plain_kernels) + repeated_line(PASS, 10) +
                               final_values_format(final_values(0), false, strings) +
                               "Measured time too small to obtain meaningful results\n"
                               "Please increase number of runs\n"
                               "\n" +
                               CLOSING;
    std::vector<printed_field> fields;
    ASSERT_TRUE(prints_lines(run.out, screen, strings, &fields)) << run.out;
    field_reader reader(fields);
    reader.skip(2); // the build description
    for (int pass = 0; pass < 10; ++pass) {
        EXPECT_EQ(reader.next().number(), 10000.0 * (1 << pass)) << "pass " << pass + 1;
        EXPECT_EQ(reader.next().text, "  1.00") << "pass " << pass + 1;
    }
    expect_final_values(final_values(5120000), reader);
    EXPECT_TRUE(file_exists(directory_ + "/Dhry.txt"));
    EXPECT_EQ(results(), "");
}

#endif

} // namespace
