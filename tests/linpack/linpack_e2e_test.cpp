// tambleplain and tamblefast end to end with the quick clock: standard output and standard
// error apart in batch, the results block in Linpack.txt, the dialogue under a terminal, and
// a folder that cannot be written.
#include "linpack_run_check.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{

struct build {
    const char* program;
    const char* optimisation; // fragment of its optimisation text
};

const build builds[] = {
    {"tambleplain", "   No optimisation"},
    {"tamblefast", "-O2 .*-ffp-contract=off.*"},
};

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

    // Linpack.txt: the earlier content untouched, then one block. Standard output: banner,
    // build description and the residual figures, then the closing text; standard error:
    // every timing line, and nothing else. The block repeats the figures of the screen.
    const std::string file = results();
    ASSERT_EQ(file.compare(0, earlier.size(), earlier), 0) << file;
    EXPECT_NE(check_linpack_run(run.out, run.err, file.substr(earlier.size()), b.optimisation), "");
    EXPECT_EQ(run.out.find("Press any key"), std::string::npos);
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

    // The whole block, with the answers in the order of their lines (the e-mail address last).
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < 9; ++row) {
        rows.push_back(text_pattern(answers[row][1]));
    }
    const std::string file = results();
    EXPECT_TRUE(linpack_block_matches(file, b.optimisation, rows)) << file;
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
