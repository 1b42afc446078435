// jostrel end to end: the screen and results file of a run, its arguments and prompt, a wrong
// result in an extra pass, and a results folder that cannot be written.
#include "format_pattern.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

const char PROMPT[] = "\n Enter minimum run time minutes to check for consistent results ";

struct group_line {
    const char* label;
    const char* examples; // "%11d%11d" of the two example sumchecks
};

const group_line groups[] = {
    {" Sin, Cos   ", "      -5532      -5532"}, {" Exp, Tanh  ", "       5776       5776"},
    {" Log, Exp   ", "      -6174      -6789"}, {" Log10, Sqrt", "       3440       4263"},
    {" Complex    ", "       5038       4551"}, {" Imag, Real ", "       4756       4756"},
    {" Max, Min   ", "      -6210      -6210"}, {" Atan, Fmod ", "      -5941      -5508"},
    {" Binomial   ", "       4574       4574"},
};

// A job name, C and six digits (its suffix follows it in the formats).
const std::string JOB = "C[0-9]{6}";

// The fragments of a format whose every %s prints a date.
std::vector<std::string> dates_for(const std::string& format)
{
    std::vector<std::string> dates;
    for (std::size_t at = format.find("%s"); at != std::string::npos; at = format.find("%s", at + 2)) {
        dates.push_back(DATE_TEXT_PATTERN);
    }
    return dates;
}

// The text line by line against the format, whose every %s is a date: the program's lines
// with their figures matched at their widths, and every answer near 1. The fields go to
// fields when it is given.
::testing::AssertionResult matches(const std::string& text, const std::string& format,
                                   std::vector<printed_field>* fields = nullptr)
{
    std::vector<printed_field> own;
    std::vector<printed_field>& printed = fields != nullptr ? *fields : own;
    ::testing::AssertionResult result = prints_lines(text, format, dates_for(format), &printed);
    for (const printed_field& field : printed) {
        if (result && field.conversion == "%20.17f" && !(field.number() >= 0.0 && field.number() < 2.0)) {
            result = ::testing::AssertionFailure() << "the answer " << field.text << " is not near 1";
        }
    }
    return result;
}

const char HEADINGS[] = "                                                 Example Sumcheck\n"
                        "                                                Pentium    80486DX2\n";
const char FUNCTIONS_HEADING[] = " Functions         Answer           Sumcheck\n\n";

std::string first_pass_lines()
{
    std::string lines = FUNCTIONS_HEADING;
    for (const auto& g : groups) {
        lines += std::string(g.label) + "%20.17f %9d " + g.examples + "\n";
    }
    return lines;
}

std::string extra_pass_screen(int p, int of)
{
    std::string lines = "\n Extra pass " + std::to_string(p) + " of " + std::to_string(of) + "\n\n";
    lines += FUNCTIONS_HEADING;
    for (const auto& g : groups) {
        lines += std::string(g.label) + "%20.17f %9d        Result OK \n";
    }
    return lines + "\nTime taken %8.2f secs %8.2f secs difference from first run\n"
                   "Start at %s\nEnd   at %s\n\n";
}

// The names of the files in a folder.
std::vector<std::string> files_in(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class Jostrel : public temp_directory_test
{
  protected:
    Jostrel() { deadline_seconds_ = 120; }
    // The one results file of the run (a file of answers beside it aside).
    std::string results_file() const
    {
        std::vector<std::string> names;
        for (const std::string& name : files_in(directory_)) {
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
                names.push_back(name);
            }
        }
        return names.size() == 1 ? read_file(directory_ + "/" + names[0]) : "";
    }
};

TEST_F(Jostrel, RunWithoutArgumentsAsksAfterTheFirstPass)
{
    terminal_session run({quick_program_path("jostrel")}, in_directory());
    ASSERT_TRUE(run.wait_for(PROMPT, 60000));
    run.send_line("0");
    EXPECT_EQ(run.wait_exit(60000), 0);

    std::string screen = "   ZM31 C++ Functions Test\n\n"
                         " Based on HAZM31 a KVB Acceptance Trials Program from another era\n\n";
    screen += HEADINGS + first_pass_lines();
    std::vector<std::string> names = files_in(directory_);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(prints_lines(names[0], "%sZ.txt", {JOB}));
    const std::string job = names[0].substr(0, 8); // with its suffix

    screen += "\nTime taken %8.2f seconds\n\nStart at %s\nEnd   at %s\n";
    screen += std::string(PROMPT) + "0\n\n\n";
    screen += extra_pass_screen(1, 1);
    screen += "\n********************* 0 errors so far (see output file " + job + ".txt)\n Finished \n";
    EXPECT_TRUE(matches(run.screen(), screen)) << run.screen();

    std::string file = "\n************************************************\n"
                       "ZM31 C++ Functions Test  Job " +
                       job + "\nStarting at %s\n";
    file += HEADINGS + first_pass_lines();
    file += "\nEnding at %s\n\nTime taken %8.2f seconds\n";
    file += "\nExtra pass 1 of 1  Start at %s\n"
            "Time taken %8.2f secs %8.2f secs difference from first run\n"
            "Extra pass 1 of 1  End   at %s\n";
    file += "\nFinished 0 errors\n\n";
    EXPECT_TRUE(matches(results_file(), file)) << results_file();
}

TEST_F(Jostrel, ArgumentsAndPrompt)
{
    struct {
        std::vector<std::string> args;
        const char* answer;       // typed at the prompt; null when there must be no prompt
        const char* minimum_line; // a format, its %s the job name
        int extra_passes;         // -1: as the rule gives for the first pass's printed time
        const char* file;         // a format, its %s the job name
    } cases[] = {
        {{"0", "k"}, "0", nullptr, 1, "%sk.txt"},
        {{"-3"}, nullptr, nullptr, 0, "%sZ.txt"},
        {{"soon", "q"}, "none", nullptr, 1, "%sq.txt"}, // not a number: as no argument
        {{"1"}, nullptr, "Job %sZ Minimum running time after first pass 1 minutes \n\n", -1, "%sZ.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        renew_directory();
        std::vector<std::string> argv = {quick_program_path("jostrel")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        terminal_session run(argv, in_directory());
        if (c.answer != nullptr) {
            ASSERT_TRUE(run.wait_for(PROMPT, 60000));
            run.send_line(c.answer);
        }
        ASSERT_EQ(run.wait_exit(60000), 0);
        const std::string screen = run.screen();

        EXPECT_EQ(screen.find(PROMPT) != std::string::npos, c.answer != nullptr) << screen;
        EXPECT_GT(screen.find(PROMPT), screen.find("\nTime taken"));
        bool has_minimum_line = screen.find(" Minimum running time after first pass ") != std::string::npos;
        EXPECT_EQ(has_minimum_line, c.minimum_line != nullptr);
        if (c.minimum_line != nullptr && has_minimum_line) {
            EXPECT_TRUE(finds_format(screen, c.minimum_line, {JOB})) << screen;
        }

        int passes = c.extra_passes;
        if (passes < 0) {
            std::vector<printed_field> first;
            ASSERT_TRUE(finds_format(screen, "\nTime taken %8.2f seconds\n", {}, &first));
            passes = static_cast<int>(60.0 / first[0].number() + 1.0);
        }
        for (int p = 1; p <= passes; ++p) {
            EXPECT_NE(
                screen.find(" Extra pass " + std::to_string(p) + " of " + std::to_string(passes) + "\n"),
                std::string::npos);
        }
        EXPECT_EQ(screen.find(" Extra pass " + std::to_string(passes + 1) + " of"), std::string::npos);
        EXPECT_NE(screen.find("\n Finished \n"), std::string::npos);

        std::vector<std::string> names = files_in(directory_);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(prints_lines(names[0], c.file, {JOB}));
        const std::string file = results_file();
        EXPECT_EQ(file.find("Result wrong"), std::string::npos);
        EXPECT_EQ(file.substr(file.size() - 20), "\nFinished 0 errors\n\n");
    }
}

// A test build whose passes each last 25.00 s and whose Max, Min answer is one bit off in
// the second extra pass: 2 minutes give 5 extra passes, and pass 2 reports and counts one error.
TEST_F(Jostrel, WrongResultIsReportedAndCounted)
{
    batch_result run = run_batch({JOSTREL_WRONG_PASS, "2", "w"}, in_directory());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(
        finds_format(run.out, "\n\nJob %sw Minimum running time after first pass 2 minutes \n\n", {JOB}));
    std::vector<std::string> names = files_in(directory_);
    ASSERT_EQ(names.size(), 1u);
    const std::string job = names[0].substr(0, 8);
    EXPECT_NE(run.out.find("\nTime taken    25.00 seconds\n"), std::string::npos);

    // The screen after the first pass, cut into the five extra passes.
    std::vector<std::string> passes;
    for (std::size_t at = run.out.find("\n Extra pass "); at != std::string::npos;) {
        std::size_t next = run.out.find("\n Extra pass ", at + 1);
        passes.push_back(run.out.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(passes.size(), 5u);
    const char* const wrong_line = " Max, Min   %20.17f %9d        Result wrong ************** ";
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        std::string expected = extra_pass_screen(p, 5);
        if (p == 2) {
            std::size_t at = expected.find(" Max, Min   ");
            std::size_t end = expected.find('\n', at);
            expected.replace(at, end - at, wrong_line);
        }
        expected += "\n********************* " + std::to_string(p >= 2 ? 1 : 0) +
                    " errors so far (see output file " + job + ".txt)\n";
        if (p == 5) {
            expected += " Finished \n";
        }
        EXPECT_TRUE(matches(passes[p - 1], expected)) << passes[p - 1];
        EXPECT_NE(passes[p - 1].find("\nTime taken    25.00 secs     0.00 secs difference"),
                  std::string::npos);
    }
    // The wrong group's answer and sumcheck on the screen.
    std::vector<printed_field> on_screen;
    ASSERT_TRUE(finds_format(passes[1], std::string("\n") + wrong_line + "\n", {}, &on_screen)) << passes[1];

    // The results file: the wrong group's label, answer and sumcheck, inside pass 2, and no
    // other line of a wrong result.
    const std::string file = results_file();
    const std::size_t wrong = file.find("Result wrong");
    ASSERT_NE(wrong, std::string::npos) << file;
    EXPECT_EQ(file.find("Result wrong", wrong + 1), std::string::npos) << file;
    const std::size_t pass_2 = file.rfind("\nExtra pass 2 of 5  Start at", wrong);
    ASSERT_NE(pass_2, std::string::npos) << file;
    std::vector<printed_field> in_file;
    EXPECT_TRUE(matches(file.substr(pass_2),
                        "\nExtra pass 2 of 5  Start at %s\n"
                        " Max, Min   %20.17f %9d "
                        "  ******************  Result wrong \n"
                        "Time taken    25.00 secs     0.00 secs difference from first run\n"
                        "Extra pass 2 of 5  End   at %s\n"
                        "\nExtra pass 3 of 5  Start at %s\n"
                        "Time taken    25.00 secs     0.00 secs difference from first run\n"
                        "Extra pass 3 of 5  End   at %s\n"
                        "\nExtra pass 4 of 5  Start at %s\n"
                        "Time taken    25.00 secs     0.00 secs difference from first run\n"
                        "Extra pass 4 of 5  End   at %s\n"
                        "\nExtra pass 5 of 5  Start at %s\n"
                        "Time taken    25.00 secs     0.00 secs difference from first run\n"
                        "Extra pass 5 of 5  End   at %s\n"
                        "\nFinished 1 errors\n\n",
                        &in_file))
        << file;
    ASSERT_GE(in_file.size(), 3u);
    EXPECT_EQ(in_file[1].text, on_screen[0].text); // after the date
    EXPECT_EQ(in_file[2].text, on_screen[1].text);
}

// A minimum time whose pass count passes 2^31 (from the argument or from the answer) runs the
// largest count of passes, never none. The build whose passes last 25.00 s each; the run is
// stopped in its second extra pass.
TEST_F(Jostrel, HugeMinimumRunsTheLargestPassCount)
{
    struct {
        std::vector<std::string> args;
        std::string answer; // at the prompt, when there is no first argument
    } cases[] = {
        {{"99999999999"}, ""},
        {{"894784853"}, ""}, // 2^31 + 0.2 passes of 25 s
        {{}, "99999999999999999999\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? c.answer : c.args[0]);
        renew_directory();
        std::vector<std::string> argv = {JOSTREL_WRONG_PASS};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        run_options options = in_directory();
        if (c.answer.empty()) {
            options.close_stdin = true;
        } else {
            options.stdin_path = directory_ + "/.answer";
            write_file(options.stdin_path, c.answer);
        }
        options.interrupt_after = " Extra pass 2 of ";
        batch_result run = run_batch(argv, options);
        EXPECT_EQ(run.end_signal, SIGINT) << run.out.substr(0, 3000);
        if (!c.args.empty()) {
            std::string minimum = c.args[0] == "894784853" ? c.args[0] : "2147483647";
            EXPECT_TRUE(finds_format(
                run.out, "Job %sZ Minimum running time after first pass " + minimum + " minutes \n", {JOB}))
                << run.out;
        }
        EXPECT_NE(run.out.find("\n Extra pass 1 of 2147483647\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Finished"), std::string::npos);
        const std::string file = results_file();
        EXPECT_NE(file.find("Extra pass 1 of 2147483647  End   at "), std::string::npos) << file;
        EXPECT_EQ(file.find("Finished"), std::string::npos) << file;
    }
}

TEST_F(Jostrel, UnwritableFolderGivesTwoMessagesAndAKey)
{
    chmod(directory_.c_str(), 0555);
    run_options options = in_directory();
    options.unprivileged = true;
    terminal_session run({quick_program_path("jostrel"), "1"}, options);
    ASSERT_TRUE(run.wait_for("Cannot open results file \n\nPress any key to finish\n"));
    ASSERT_TRUE(run.press_key("z"));
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(run.screen(), "Cannot open results file \n\nPress any key to finish\n");
    EXPECT_TRUE(files_in(directory_).empty());
}

} // namespace
