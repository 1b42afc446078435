// Dhrystone programs end to end, in fresh folders: runs without questions (screen and every
// line of the results block), a run with questions under a terminal, a folder that cannot
// be written, and the 2.1 refusal of a short measurement. Built for the full label, it runs
// only the first of these, with the real programs.
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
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

const char* const closing_start = "A new results file will have been created in the same directory as the";

std::string escaped(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    char text[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// Matches lines[at], lines[at + 1], ... against the patterns and moves at past them;
// returns the first group of each pattern that has one.
std::vector<std::string> expect_lines(const std::vector<std::string>& lines, std::size_t& at,
                                      const std::vector<std::string>& patterns)
{
    std::vector<std::string> groups;
    for (const std::string& pattern : patterns) {
        if (at >= lines.size()) {
            ADD_FAILURE() << "output ends before a line matching: " << pattern;
            return groups;
        }
        std::smatch match;
        if (!std::regex_match(lines[at], match, std::regex(pattern))) {
            ADD_FAILURE() << "line " << at << " \"" << lines[at] << "\" does not match \"" << pattern << "\"";
        } else if (match.size() > 1) {
            groups.push_back(match[1]);
        }
        ++at;
    }
    return groups;
}

struct pass_line {
    double runs;
    std::string seconds;
};

// The calibration lines from at on: the first pass has 10,000 runs, a pass under 0.1 s makes
// the next ten times as long, any other twice; the passes end at the first one over 5.0 s or
// after ten. A time printed as 0.10 or 5.00 may have been just under it.
std::vector<pass_line> expect_calibration(const std::vector<std::string>& lines, std::size_t& at)
{
    static const std::regex pass_pattern(R"(([ \d]{12}) runs ([ \d]{2}\d\.\d\d) seconds )");
    std::vector<pass_line> passes;
    std::smatch match;
    while (at < lines.size() && std::regex_match(lines[at], match, pass_pattern)) {
        passes.push_back({std::atof(match[1].str().c_str()), match[2].str()});
        ++at;
    }
    if (passes.empty()) {
        ADD_FAILURE() << "no calibration lines";
        return passes;
    }
    EXPECT_EQ(passes[0].runs, 10000.0);
    EXPECT_LE(passes.size(), 10u);
    for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
        double seconds = std::atof(passes[i].seconds.c_str());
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
        EXPECT_GE(std::atof(passes.back().seconds.c_str()), 5.0);
    }
    return passes;
}

struct figures {
    std::string microseconds;
    std::string dhrystones_per_second;
    std::string vax_mips;
};

// The three figure lines of the screen, checked against the last pass they come from.
figures expect_figures(const std::vector<std::string>& lines, std::size_t& at, const pass_line& last)
{
    auto values = expect_lines(lines, at,
                               {R"(Microseconds for one run through Dhrystone: ([ \d]{9}\.\d\d) )",
                                R"(Dhrystones per Second:                      ([ \d]{10}) )",
                                R"(VAX  MIPS rating =                          ([ \d]{9}\.\d\d) )", ""});
    if (values.size() != 3) {
        return {};
    }
    double seconds = std::atof(last.seconds.c_str());
    double rate = std::atof(values[1].c_str());
    EXPECT_NEAR(std::atof(values[0].c_str()), seconds * 1000000.0 / last.runs, 0.0051);
    EXPECT_NEAR(rate, last.runs / seconds, 0.5 + last.runs / seconds * 1e-9);
    EXPECT_NEAR(std::atof(values[2].c_str()), rate / 1757.0, 0.0051 + 0.5 / 1757.0);
    return {values[0], values[1], values[2]};
}

// The final values of a 2.1 run on the screen, every verdict O.K.; returns the two pointers.
std::vector<std::string> expect_screen_final_values(const std::vector<std::string>& lines, std::size_t& at,
                                                    double runs)
{
    auto pointers = expect_lines(
        lines, at,
        {"", escaped("Final values (* implementation-dependent):"), "",
         "Int_Glob:      O.K.  5  Bool_Glob:     O.K.  1", "Ch_1_Glob:     O.K.  A  Ch_2_Glob:     O.K.  B",
         escaped(format("Arr_1_Glob[8]: O.K.  7  Arr_2_Glob8/7: O.K.  %10.0f", runs + 10)),
         R"(Ptr_Glob->              Ptr_Comp:       \*    (\d+))",
         "  Discr:       O.K.  0  Enum_Comp:     O.K.  2",
         "  Int_Comp:    O.K.  17 Str_Comp:      O.K.  DHRYSTONE PROGRAM, SOME STRING",
         R"(Next_Ptr_Glob->         Ptr_Comp:       \*    (\d+) same as above)",
         "  Discr:       O.K.  0  Enum_Comp:     O.K.  1",
         "  Int_Comp:    O.K.  18 Str_Comp:      O.K.  DHRYSTONE PROGRAM, SOME STRING",
         "Int_1_Loc:     O.K.  5  Int_2_Loc:     O.K.  13", "Int_3_Loc:     O.K.  7  Enum_Loc:      O.K.  1",
         "Str_1_Loc:                             O.K.  DHRYSTONE PROGRAM, 1'ST STRING",
         "Str_2_Loc:                             O.K.  DHRYSTONE PROGRAM, 2'ND STRING", ""});
    if (pointers.size() == 2) {
        EXPECT_EQ(pointers[0], pointers[1]);
        // The whole address, wider than 32 bits on this platform.
        EXPECT_GT(std::strtoull(pointers[0].c_str(), nullptr, 10), 0xFFFFFFFFull);
    }
    return pointers;
}

// The configuration lines of the block head at width 21; answers in row order 0 to 8.
std::vector<std::string> configuration_lines(const program_case& p, const std::vector<std::string>& rows,
                                             const std::string& compiler, const std::string& optimisation)
{
    auto line = [](const char* label, const std::string& text) {
        return format("%-21s%s", label, text.c_str());
    };
    return {line("PC model", rows[1]),
            line("CPU", rows[2]),
            line("Clock MHz", rows[3]),
            line("Cache", rows[4]),
            line(p.version_2_1 ? "Options" : "H/W Options", rows[5]),
            line("OS/DOS", rows[6]),
            line("Compiler", compiler),
            line("OptLevel", optimisation),
            line("Run by", rows[7]),
            line("From", rows[8]),
            line(p.version_2_1 ? "Mail" : "E-Mail address", rows[0]),
            ""};
}

std::string month_run_line()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return format("Month run            %d/%d", local.tm_mon + 1, local.tm_year + 1900);
}

// The whole of Dhry.txt after one run: one block.
void expect_results_file(const program_case& p, const std::string& text, const std::vector<std::string>& rows,
                         const std::string& compiler, const std::string& optimisation, double runs,
                         const figures& f, const std::vector<std::string>& pointers)
{
    std::vector<std::string> expected = {"-------------------- -----------------------------------",
                                         p.version_2_1
                                             ? "Dhrystone Benchmark  Version 2.1 (Language: C++)"
                                             : "Dhrystone Benchmark  Version 1.1 (Language: C or C++)",
                                         "", month_run_line()};
    for (const std::string& line : configuration_lines(p, rows, compiler, optimisation)) {
        expected.push_back(line);
    }
    const std::string check = format("%10.0f", runs + 10);
    if (p.version_2_1) {
        const std::string first = pointers.size() == 2 ? pointers[0] : "?";
        const std::string next = pointers.size() == 2 ? pointers[1] : "?";
        for (const std::string& line :
             std::vector<std::string>{"Final values         (* implementation-dependent):",
                                      "",
                                      "Int_Glob:      O.K.  5",
                                      "Bool_Glob:     O.K.  1",
                                      "Ch_1_Glob:     O.K.  A",
                                      "Ch_2_Glob:     O.K.  B",
                                      "Arr_1_Glob[8]: O.K.  7",
                                      "Arr_2_Glob8/7: O.K.  " + check,
                                      "Ptr_Glob->  ",
                                      "  Ptr_Comp:       *  " + first,
                                      "  Discr:       O.K.  0",
                                      "  Enum_Comp:   O.K.  2",
                                      "  Int_Comp:    O.K.  17",
                                      "  Str_Comp:    O.K.  DHRYSTONE PROGRAM, SOME STRING",
                                      "Next_Ptr_Glob-> ",
                                      "  Ptr_Comp:       *  " + next + " same as above",
                                      "  Discr:       O.K.  0",
                                      "  Enum_Comp:   O.K.  1",
                                      "  Int_Comp:    O.K.  18",
                                      "  Str_Comp:    O.K.  DHRYSTONE PROGRAM, SOME STRING",
                                      "Int_1_Loc:     O.K.  5",
                                      "Int_2_Loc:     O.K.  13",
                                      "Int_3_Loc:     O.K.  7",
                                      "Enum_Loc:      O.K.  1",
                                      "Str_1_Loc:     O.K.  DHRYSTONE PROGRAM, 1'ST STRING",
                                      "Str_2_Loc:     O.K.  DHRYSTONE PROGRAM, 2'ND STRING",
                                      "",
                                      "Register option      Not selected."}) {
            expected.push_back(line);
        }
    } else {
        expected.push_back("Array2Glob8/7: O.K.  " + check);
    }
    // The screen prints the same values in the same widths.
    for (const std::string& line : std::vector<std::string>{
             "", "Microseconds 1 loop:  " + f.microseconds,
             "Dhrystones / second:  " + f.dhrystones_per_second, "VAX MIPS rating:      " + f.vax_mips, ""}) {
        expected.push_back(line);
    }
    EXPECT_EQ(split_lines(text), expected);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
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

        const std::vector<std::string> lines = split_lines(run.out);
        std::size_t at = 0;
        auto build =
            expect_lines(lines, at,
                         {"",
                          p.version_2_1 ? escaped("Dhrystone Benchmark, Version 2.1 (Language: C or C++)")
                                        : escaped("Dhrystone Benchmark, Version 1.1 (Language: C or C++)"),
                          "", "No run time input data", "", "Compiler        (GCC \\S.*)",
                          p.optimised ? "Optimisation    (-O2 .*-ffp-contract=off)"
                                      : "Optimisation    (   No optimisation)"});
        if (p.version_2_1) {
            expect_lines(lines, at, {"Register option not selected", ""});
        } else {
            expect_lines(lines, at, {""});
        }
        std::vector<pass_line> passes = expect_calibration(lines, at);
        ASSERT_FALSE(passes.empty());
        ASSERT_EQ(build.size(), 2u);
        const double runs = passes.back().runs;
        std::vector<std::string> pointers;
        if (p.version_2_1) {
            pointers = expect_screen_final_values(lines, at, runs);
        } else {
            expect_lines(lines, at, {"", escaped(format("Array2Glob8/7: O.K.  %12.0f", runs + 10)), ""});
        }
        figures f = expect_figures(lines, at, passes.back());
        expect_lines(lines, at, {"", closing_start});
        EXPECT_EQ(run.out.find("Press any key"), std::string::npos);

        expect_results_file(p, results(), initial_rows, build[0], build[1], runs, f, pointers);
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

        const std::vector<std::string> lines = split_lines(results());
        ASSERT_GT(lines.size(), 16u);
        const std::string compiler = lines[10].substr(21);
        const std::string optimisation = lines[11].substr(21);
        std::vector<std::string> head(lines.begin() + 4, lines.begin() + 16);
        EXPECT_EQ(head, configuration_lines(p, answers, compiler, optimisation));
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
    const std::vector<std::string> lines = split_lines(run.out);
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "Register option not selected") {
        ++at;
    }
    at += 2;
    std::vector<std::string> passes;
    for (int pass = 0; pass < 10; ++pass) {
        passes.push_back(escaped(format("%12.0f runs   1.00 seconds ", 10000.0 * (1 << pass))));
    }
    expect_lines(lines, at, passes);
    expect_screen_final_values(lines, at, 5120000);
    expect_lines(lines, at,
                 {"Measured time too small to obtain meaningful results", "Please increase number of runs",
                  "", "", closing_start});
    EXPECT_EQ(run.out.find("Microseconds"), std::string::npos);
    EXPECT_TRUE(file_exists(directory_ + "/Dhry.txt"));
    EXPECT_EQ(results(), "");
}

#endif

} // namespace
