// tambleplain and tamblefast end to end with the quick clock: standard output and standard
// error apart in batch, the results block in Linpack.txt, the dialogue under a terminal, and
// a folder that cannot be written.
#include "linpack_lines.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using namespace linpack_lines;

struct build {
    const char* program;
    const char* optimisation; // pattern of its optimisation text
};

const build builds[] = {
    {"tambleplain", "   No optimisation"},
    {"tamblefast", "-O2 .*-ffp-contract=off"},
};

const char* const residual_heading =
    "norm resid      resid           machep         x\\[0\\]-1          x\\[n-1\\]-1";
const char* const residual_line =
    "   1\\.7    7\\.41628980e-14   2\\.22044605e-16  -1\\.49880108e-14  -1\\.89848137e-14";
const std::string time_heading = "      dgefa      dgesl      total     Mflops       unit      ratio";
const std::string time_row =
    field(11, 5) + field(11, 5) + field(11, 5) + field(11, 2) + field(11, 4) + field(11, 4);
const std::string round_line = field(10, 0) + " times " + field(6, 2) + " seconds";
const std::string overhead_line = "Overhead for 1 matgen " + field(12, 5) + " seconds";
const std::string average_line = "Average {26}" + field(11, 2);
const std::string repeat_line =
    "Repeat seconds     " + field(16, 5) + " " + field(9, 5) + " " + field(9, 5) + " " + field(9, 2);

std::vector<rule> standard_output_head(const build& b, const char* mode_line)
{
    return {{literal("Rolled Double Precision Linpack Benchmark - PC Version in 'C/C++'")},
            {""},
            {mode_line},
            {""},
            {"Compiler     GCC .+"},
            {std::string("Optimisation ") + b.optimisation},
            {""},
            {residual_heading},
            {residual_line},
            {""}};
}

const std::vector<rule> standard_error_rules = {
    {"Times are reported for matrices of order          100"},
    {"1 pass times for array with leading dimension of  201"},
    {""},
    {time_heading},
    {time_row},
    {""},
    {"Calculating matgen overhead"},
    {round_line, 1, 20},
    {overhead_line},
    {""},
    {"Calculating matgen/dgefa passes for 5 seconds"},
    {round_line, 1, 20},
    {"Passes used " + field(10, 0) + " "},
    {""},
    // The matgen cost measured again, when a check finds it inflated (a busy machine).
    {"Calculating matgen overhead", 0, 1},
    {round_line, 0, 20},
    {overhead_line, 0, 1},
    {"", 0, 1},
    {"Times for array with leading dimension of 201"},
    {""},
    {time_heading},
    {time_row, 5, 5},
    {average_line},
    {""},
    {"Calculating matgen2 overhead"},
    {overhead_line},
    {""},
    {"Times for array with leading dimension of 200"},
    {""},
    {time_heading},
    {time_row, 5, 5},
    {average_line},
    {""},
    {"Rolled Double  Precision " + field(11, 2) + " Mflops "},
    {""},
};

std::vector<rule> results_block_rules(const build& b)
{
    return {{"----------------- ----------------- --------- --------- ---------"},
            {literal("LINPACK BENCHMARK FOR PCs 'C/C++'    n @ 100")},
            {""},
            {"Month run         ([1-9]|1[0-2])/\\d{4}"},
            {"PC model          "},
            {"CPU               "},
            {"Clock MHz         "},
            {"Cache             "},
            {"Options           "},
            {"OS/DOS            "},
            {"Compiler          GCC .+"},
            {std::string("OptLevel          ") + b.optimisation},
            {"Run by            "},
            {"From              "},
            {"E-mail             "},
            {""},
            {"Rolling            Rolled "},
            {"Precision          Double "},
            {"norm\\. resid                     1\\.7"},
            {"resid                7\\.41628980e-14"},
            {"machep               2\\.22044605e-16"},
            {"x\\[0\\]-1              -1\\.49880108e-14"},
            {"x\\[n-1\\]-1            -1\\.89848137e-14"},
            {"matgen 1 seconds   " + field(16, 5)},
            {"matgen 2 seconds   " + field(16, 5)},
            {"Repetitions        " + field(16, 0)},
            {"Leading dimension               201"},
            {"                              dgefa     dgesl     total    Mflops"},
            {"1 pass seconds     " + field(16, 5) + " " + field(9, 5) + " " + field(9, 5)},
            {repeat_line, 5, 5},
            {"Average            " + field(46, 2)},
            {"Leading dimension               200"},
            {repeat_line, 5, 5},
            {"Average            " + field(46, 2)},
            {""}};
}

class Linpack : public temp_directory_test, public ::testing::WithParamInterface<build>
{
  protected:
    std::string results() const { return read_file(directory_ + "/Linpack.txt"); }
};

TEST_P(Linpack, BatchRunSplitsTheStreamsAndAppendsItsBlock)
{
    const build& b = GetParam();
    const std::string earlier = "results of an earlier run\n";
    write_file(directory_ + "/Linpack.txt", earlier);
    run_options options = in_directory();
    options.close_stdin = true;
    batch_result run = run_batch({quick_program_path(b.program), "No"}, options);
    ASSERT_FALSE(run.timed_out);

    // Standard output: banner, build description and the residual figures, then the closing text.
    const std::string closing = "\nA new results file will have been created in the same directory as the\n";
    std::size_t closing_at = run.out.find(closing);
    ASSERT_NE(closing_at, std::string::npos) << run.out;
    EXPECT_TRUE(
        lines_follow(run.out.substr(0, closing_at), standard_output_head(b, "No run time input data")));
    EXPECT_NE(run.out.find("you may wish to rename LINPACK.TXT with a more informative title.\n\n"
                           "Please submit feedback and results files",
                           closing_at),
              std::string::npos);
    EXPECT_EQ(run.out.find("Press any key"), std::string::npos);

    // Standard error: every timing line, and nothing else.
    EXPECT_TRUE(lines_follow(run.err, standard_error_rules)) << run.err;

    // Linpack.txt: the earlier content untouched, then one block.
    std::string file = results();
    ASSERT_EQ(file.compare(0, earlier.size(), earlier), 0) << file;
    EXPECT_TRUE(lines_follow(file.substr(earlier.size()), results_block_rules(b))) << file;

    // The file repeats the figures of the screen tables.
    auto rows = words_of(run.err, time_row);
    auto file_rows = words_of(file, "(1 pass|Repeat) seconds .*");
    ASSERT_EQ(rows.size(), 11u);
    ASSERT_EQ(file_rows.size(), 11u);
    for (std::size_t r = 0; r < rows.size(); r++) {
        // "1 pass seconds" and three figures, or "Repeat seconds" and four.
        std::size_t label_words = r == 0 ? 3 : 2;
        ASSERT_EQ(file_rows[r].size(), label_words + (r == 0 ? 3 : 4));
        for (std::size_t k = label_words; k < file_rows[r].size(); k++) {
            EXPECT_EQ(file_rows[r][k], rows[r][k - label_words]) << "row " << r << " figure " << k;
        }
    }
    auto averages = words_of(run.err, average_line);
    auto file_averages = words_of(file, "Average .*");
    ASSERT_EQ(averages.size(), 2u);
    ASSERT_EQ(file_averages.size(), 2u);
    for (std::size_t set = 0; set < 2; set++) {
        EXPECT_EQ(file_averages[set][1], averages[set][1]);
        double sum = 0.0;
        for (std::size_t r = 1 + 5 * set; r < 6 + 5 * set; r++) {
            sum += std::atof(rows[r][3].c_str());
        }
        // Each printed Mflops figure and the printed average are rounded to 0.01, so the
        // average of the printed figures can stray from the printed average by up to 0.01.
        EXPECT_NEAR(std::atof(averages[set][1].c_str()), sum / 5.0, 0.0101) << "set " << set;
    }
    double first = std::atof(averages[0][1].c_str());
    double second = std::atof(averages[1][1].c_str());
    auto headline = words_of(run.err, "Rolled Double  Precision .*");
    ASSERT_EQ(headline.size(), 1u);
    EXPECT_EQ(headline[0][3], averages[second < first ? 1 : 0][1]);
    EXPECT_EQ(words_of(file, "Repetitions .*")[0][1], words_of(run.err, "Passes used .*")[0][2]);
    // Two figures, or three when the first was measured again: the file has the last two.
    auto overheads = words_of(run.err, overhead_line);
    ASSERT_GE(overheads.size(), 2u);
    ASSERT_LE(overheads.size(), 3u);
    EXPECT_EQ(words_of(file, "matgen 1 seconds .*")[0][3], overheads[overheads.size() - 2][4]);
    EXPECT_EQ(words_of(file, "matgen 2 seconds .*")[0][3], overheads.back()[4]);
}

TEST_P(Linpack, DialogueAfterTheHeadlineUnderATerminal)
{
    const build& b = GetParam();
    terminal_session run({quick_program_path(b.program)}, in_directory());
    ASSERT_TRUE(run.wait_for("With run time input data\n\n"));
    ASSERT_TRUE(run.wait_for(" Mflops \n\n"));
    ASSERT_TRUE(run.wait_for("Enter the following which will be added with results to file LINPACK.TXT\n"));
    const char* answers[][2] = {
        {"PC Supplier/model     ? ", "Box 1"},          {"CPU chip              ? ", "x86-64"},
        {"Clock MHz             ? ", "3000"},           {"Cache size            ? ", "32M"},
        {"Chipset & H/W options ? ", "none"},           {"OS/DOS version        ? ", "Linux 6"},
        {"Your name             ? ", "Tester"},         {"Company/Location      ? ", "Lab"},
        {"E-mail address        ? ", "me@example.org"},
    };
    for (const auto& answer : answers) {
        ASSERT_TRUE(run.wait_for(answer[0])) << answer[0];
        // Nothing is in the file while the questions are asked.
        EXPECT_EQ(results(), "");
        run.send_line(answer[1]);
    }
    ASSERT_TRUE(run.wait_for("you may wish to rename LINPACK.TXT with a more informative title.\n\n"));
    ASSERT_TRUE(run.wait_for("Press any key to exit\n"));
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 0);
    EXPECT_TRUE(run.wait_for("\nIf this is displayed you must close the window in the normal way\n"));

    std::string file = results();
    EXPECT_NE(file.find("PC model          Box 1\nCPU               x86-64\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Options           none\nOS/DOS            Linux 6\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Run by            Tester\nFrom              Lab\n"
                        "E-mail            me@example.org\n\nRolling            Rolled \n"),
              std::string::npos)
        << file;
}

TEST_P(Linpack, FolderThatCannotBeWritten)
{
    const build& b = GetParam();
    chmod(directory_.c_str(), 0555);
    run_options options = in_directory();
    options.unprivileged = true;
    // The failure comes before the banner, and waits for a key even without questions.
    terminal_session run({quick_program_path(b.program), "n"}, options);
    ASSERT_TRUE(run.wait_for("Cannot open results file \n\nPress any key\n"));
    ASSERT_TRUE(run.wait_for_key_pause());
    EXPECT_TRUE(run.running());
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(run.screen(), "Cannot open results file \n\nPress any key\n");
    EXPECT_FALSE(file_exists(directory_ + "/Linpack.txt"));
}

INSTANTIATE_TEST_SUITE_P(Builds, Linpack, ::testing::ValuesIn(builds),
                         [](const ::testing::TestParamInfo<build>& info) {
                             return std::string(info.param.program);
                         });

} // namespace
